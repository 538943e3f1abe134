import type { BookBlock, BookHeading, BookList, BookMark, BookRun, MentionRun } from "../book/BookBlock";
import type { ChapterOpening } from "../book/BookChapter";
import { runsText } from "../book/blockText";
import type { BookContext } from "../shared/BookContext";
import { EMPTY_LINE } from "../shared/plainTexts";
import { addressesOf } from "../shared/textAddresses";
import { escapeXmlAttribute, escapeXmlText, xmlNamePart } from "../shared/xmlText";
import type { EpubSubheading } from "./EpubRequest";

/** Text for XHTML element content (quotation marks stay as they are). */
export const escapeXhtml = escapeXmlText;

export interface FootnoteEntry {
  entityId: string;
  /** The entity's own name, never the mention's label. */
  entityName: string;
  /** Already escaped. */
  bodyText: string;
  firstRefChapterIndex: number;
}

/** The notes of one chapter page; there is none while mentions are plain text. */
export interface FootnoteState {
  /** The chapter's place among the included chapters, from 0. */
  chapterIndex: number;
  seenInChapter: Set<string>;
  footnotes: FootnoteEntry[];
}

export function newFootnoteState(chapterIndex: number): FootnoteState {
  return { chapterIndex, seenInChapter: new Set(), footnotes: [] };
}

export interface XhtmlContext {
  book: BookContext;
  footnoteState?: FootnoteState;
  sceneSeparator?: string;
  /** Collects the chapter's contents sub-entries, when the contents go two levels deep. */
  headings?: EpubSubheading[];
}

/** The id of an entity's note on one chapter page: the first included chapter gives c1. */
export function noteId(entityId: string, chapterIndex: number): string {
  return `note-${xmlNamePart(entityId)}-c${chapterIndex + 1}`;
}

/** The id of an entity's entry on the glossary page. */
export function glossaryEntryId(entityId: string): string {
  return `glossary-${xmlNamePart(entityId)}`;
}

/** Where notes lead to the glossary: the glossary page's file, the link's text and the entities it lists. */
export interface GlossaryLinks {
  file: string;
  label: string;
  entityIds: ReadonlySet<string>;
}

const MARK_TAGS: Readonly<Record<BookMark, string>> = { bold: "strong", italic: "em", strike: "s", code: "code" };

function mentionToXhtml(run: MentionRun, context: XhtmlContext): string {
  const { entity, text } = run;
  if (!entity) return `<span>${escapeXhtml(text)}</span>`;
  const state = context.footnoteState;
  if (!state) return escapeXhtml(text);
  if (!state.seenInChapter.has(entity.id)) {
    state.seenInChapter.add(entity.id);
    state.footnotes.push({
      entityId: entity.id,
      entityName: entity.name,
      bodyText: escapeXhtml(context.book.entry(entity).note),
      firstRefChapterIndex: state.chapterIndex,
    });
  }
  return `<a epub:type="noteref" href="#${noteId(entity.id, state.chapterIndex)}">${escapeXhtml(text)}</a>`;
}

// Only a run of letters this long can hold an address too wide for a reading system's line.
const LONG_RUN = /\S{16}/;
// Between an address's parts: after "/", ".", "-", "?", "&" or "=" and before more of it.
const ADDRESS_PART_END = /(?<=[/.\-?&=])(?=.)/;

/**
 * A text escaped, its long addresses with a break opportunity (`<wbr/>`) after each of their parts, so a
 * reading system breaks them there rather than at any letter or past the page's edge; the stylesheet lets
 * what still does not fit break anywhere.
 */
function textToXhtml(text: string): string {
  if (!LONG_RUN.test(text)) return escapeXhtml(text);
  let written = "";
  let from = 0;
  for (const address of addressesOf(text)) {
    // An e-mail address stays whole, as readers copy it.
    if (address.type !== "url" || !LONG_RUN.test(address.value)) continue;
    const parts = address.value.split(ADDRESS_PART_END).map(escapeXhtml);
    written += escapeXhtml(text.slice(from, address.start)) + parts.join("<wbr/>");
    from = address.end;
  }
  return written + escapeXhtml(text.slice(from));
}

function runToXhtml(run: BookRun, context: XhtmlContext): string {
  if (run.kind === "lineEnd") return "<br/>";
  if (run.kind === "mention") return mentionToXhtml(run, context);
  return run.marks.reduce((written, mark) => `<${MARK_TAGS[mark]}>${written}</${MARK_TAGS[mark]}>`, textToXhtml(run.text));
}

function runsToXhtml(runs: readonly BookRun[], context: XhtmlContext): string {
  return runs.map((run) => runToXhtml(run, context)).join("");
}

function blocksToXhtml(blocks: readonly BookBlock[], context: XhtmlContext): string {
  return blocks.map((block) => blockToXhtml(block, context)).join("");
}

function headingToXhtml(heading: BookHeading, context: XhtmlContext): string {
  const inner = runsToXhtml(heading.runs, context);
  if (heading.level === 2) return `<h3>${inner}</h3>`;
  const headings = context.headings;
  const title = headings ? runsText(heading.runs) : "";
  // A heading without words would be a contents entry without text.
  if (!headings || title === "") return `<h2>${inner}</h2>`;
  const anchor = `h-${headings.length + 1}`;
  headings.push({ title, anchor });
  return `<h2 id="${anchor}">${inner}</h2>`;
}

function listToXhtml(list: BookList, context: XhtmlContext): string {
  const items = list.items.map((item) => `<li>${blocksToXhtml(item, context)}</li>`).join("");
  if (!list.ordered) return `<ul>${items}</ul>`;
  // A list that starts after 1 says so, or readers would number it from 1.
  return `<ol${list.start === 1 ? "" : ` start="${list.start}"`}>${items}</ol>`;
}

function blockToXhtml(block: BookBlock, context: XhtmlContext): string {
  switch (block.kind) {
    case "paragraph":
      return `<p>${runsToXhtml(block.runs, context) || "&#160;"}</p>`;
    case "heading":
      return headingToXhtml(block, context);
    case "list":
      return listToXhtml(block, context);
    case "quote":
      return `<blockquote>${blocksToXhtml(block.blocks, context)}</blockquote>`;
    case "sceneBreak":
      return `<p class="scene-break">${escapeXhtml(context.sceneSeparator ?? "")}</p>`;
  }
}

/** The class of the paragraph that takes the chapter opening (drop cap or small capitals). */
export const CHAPTER_OPENING_CLASS = "chapter-opening";
/** The class of a chapter's first paragraph that takes no drop cap: it still starts flush. */
export const CHAPTER_FIRST_CLASS = "chapter-first";

/**
 * A chapter's (or a description's) blocks, each top-level block on its own line. Appends the notes of its
 * mentions to the footnote state and its contents sub-entries to `headings`, when given. With `opening`,
 * that paragraph carries the chapter-opening class, or, when it cannot take the drop cap, the chapter-first
 * class.
 */
export function blocksToXhtmlLines(
  blocks: readonly BookBlock[],
  book: BookContext,
  footnoteState?: FootnoteState,
  options: { sceneSeparator?: string; headings?: EpubSubheading[]; opening?: ChapterOpening } = {},
): string {
  const { opening, ...rest } = options;
  const context: XhtmlContext = { book, footnoteState, ...rest };
  const dropCap = book.settings.typography.chapterOpening === "dropCap";
  const openingClass = dropCap && opening?.takesDropCap === false ? CHAPTER_FIRST_CLASS : CHAPTER_OPENING_CLASS;
  return blocks
    .map((block, index) =>
      index === opening?.index && block.kind === "paragraph"
        ? `<p class="${openingClass}">${runsToXhtml(block.runs, context)}</p>`
        : blockToXhtml(block, context),
    )
    .join("\n");
}

function glossaryLink(entityId: string, glossary: GlossaryLinks | undefined): string {
  if (!glossary?.entityIds.has(entityId)) return "";
  return ` (<a href="${glossary.file}#${glossaryEntryId(entityId)}">${escapeXhtml(glossary.label)}</a>)`;
}

/**
 * One note per line, each naming the entity in bold before its text; with `glossary`, a note of an entity
 * the glossary lists ends in a link to its entry.
 */
export function footnoteAsides(footnotes: readonly FootnoteEntry[], glossary?: GlossaryLinks): string {
  return footnotes
    .map(
      (entry) =>
        `<aside epub:type="footnote" id="${noteId(entry.entityId, entry.firstRefChapterIndex)}"><p><strong>` +
        `${escapeXhtml(entry.entityName)}</strong> — ${entry.bodyText}${glossaryLink(entry.entityId, glossary)}</p></aside>`,
    )
    .join("\n");
}

/** A plain text's paragraphs (`textParagraphs`): line feeds as line breaks, an empty line as an empty paragraph. */
export function paragraphsToXhtml(paragraphs: readonly string[]): string {
  return paragraphs
    .map((piece) => (piece === EMPTY_LINE ? "<p>&#160;</p>" : `<p>${escapeXhtml(piece).replaceAll("\n", "<br/>")}</p>`))
    .join("\n");
}

/** A value for an attribute in double quotes. */
export const escapeXhtmlAttribute = escapeXmlAttribute;
