import type { RichTextDocument, RichTextNode } from "../../../rich-text/RichTextDocument";
import type { Entity } from "../../../universe/model";
import type { MentionMode } from "../../model/PublishSettings";
import { readerPlainText } from "../../model/readerPlainText";
import type { BookContext } from "../shared/BookContext";
import { EMPTY_LINE, resolveMention, takesDropCap, textParagraphs } from "../shared/bookTexts";
import { listStart } from "../shared/listEntries";
import { addressesOf } from "../shared/textAddresses";
import { writeNode, type NodeTable } from "../shared/nodeTable";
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
  preset: MentionMode;
  /** The chapter's place among the included chapters, from 0. */
  chapterIndex: number;
  seenInChapter: Set<string>;
  footnotes: FootnoteEntry[];
}

export function newFootnoteState(preset: MentionMode, chapterIndex: number): FootnoteState {
  return { preset, chapterIndex, seenInChapter: new Set(), footnotes: [] };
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

// An entity's note text is the same on every chapter page of one export: made once per entity.
const noteTextsOfExport = new WeakMap<BookContext, Map<string, string>>();

function cachedNoteBodyText(entity: Entity, preset: MentionMode, book: BookContext): string {
  let texts = noteTextsOfExport.get(book);
  if (!texts) noteTextsOfExport.set(book, (texts = new Map()));
  const key = `${preset}\u0000${entity.id}`;
  let text = texts.get(key);
  if (text === undefined) texts.set(key, (text = noteBodyText(entity, preset, book)));
  return text;
}

/** The note text: the description (hybrid notes, when it has text), else the summary; escaped. */
export function noteBodyText(entity: Entity, preset: MentionMode, book: BookContext): string {
  const description = preset === "hybrid" && entity.content ? readerPlainText(entity.content, book.resolveName) : "";
  const text = description.trim() !== "" ? description : (entity.summary ?? "");
  return escapeXhtml(text.replace(/\s+/g, " ").trim());
}

const MARK_TAGS: Readonly<Record<string, string>> = { bold: "strong", italic: "em", strike: "s", code: "code" };

function inlineChildren(node: RichTextNode, context: XhtmlContext): string {
  return (node.content ?? []).map((child) => inlineToXhtml(child, context)).join("");
}

function mentionToXhtml(node: RichTextNode, context: XhtmlContext): string {
  const { entity, text } = resolveMention(node, context.book);
  if (!entity) return `<span>${escapeXhtml(text)}</span>`;
  const state = context.footnoteState;
  if (!state) return escapeXhtml(text);
  if (!state.seenInChapter.has(entity.id)) {
    state.seenInChapter.add(entity.id);
    state.footnotes.push({
      entityId: entity.id,
      entityName: entity.name,
      bodyText: cachedNoteBodyText(entity, state.preset, context.book),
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

const INLINE_XHTML: NodeTable<XhtmlContext, string> = {
  types: {
    text: (node) =>
      (node.marks ?? []).reduce(
        (written, mark) => {
          const tag = MARK_TAGS[mark.type];
          return tag ? `<${tag}>${written}</${tag}>` : written;
        },
        textToXhtml(node.text ?? ""),
      ),
    hardBreak: () => "<br/>",
    entityMention: mentionToXhtml,
  },
  other: inlineChildren,
};

export function inlineToXhtml(node: RichTextNode, context: XhtmlContext): string {
  return writeNode(INLINE_XHTML, node, context);
}

function blockChildren(node: RichTextNode, context: XhtmlContext): string {
  return (node.content ?? []).map((child) => blockToXhtml(child, context)).join("");
}

function headingToXhtml(node: RichTextNode, context: XhtmlContext): string {
  const inner = inlineChildren(node, context);
  if (node.attrs?.level === 2) return `<h3>${inner}</h3>`;
  const headings = context.headings;
  const title = headings ? readerPlainText(node, context.book.resolveName) : "";
  // A heading without words would be a contents entry without text.
  if (!headings || title === "") return `<h2>${inner}</h2>`;
  const anchor = `h-${headings.length + 1}`;
  headings.push({ title, anchor });
  return `<h2 id="${anchor}">${inner}</h2>`;
}

const wrapped =
  (tag: string) =>
  (node: RichTextNode, context: XhtmlContext): string =>
    `<${tag}>${blockChildren(node, context)}</${tag}>`;

const BLOCK_XHTML: NodeTable<XhtmlContext, string> = {
  types: {
    paragraph: (node, context) => `<p>${inlineChildren(node, context) || "&#160;"}</p>`,
    heading: headingToXhtml,
    bulletList: wrapped("ul"),
    // A list that starts after 1 says so, or readers would number it from 1.
    orderedList: (node, context) => {
      const start = listStart(node);
      return `<ol${start === 1 ? "" : ` start="${start}"`}>${blockChildren(node, context)}</ol>`;
    },
    listItem: wrapped("li"),
    blockquote: wrapped("blockquote"),
    horizontalRule: (_node, context) => `<p class="scene-break">${escapeXhtml(context.sceneSeparator ?? "")}</p>`,
    // Text directly inside a block outside this table (a code block) is not part of the book.
    text: () => "",
  },
  other: blockChildren,
};

export function blockToXhtml(node: RichTextNode, context: XhtmlContext): string {
  return writeNode(BLOCK_XHTML, node, context);
}

/** The class of the paragraph that takes the chapter opening (drop cap or small capitals). */
export const CHAPTER_OPENING_CLASS = "chapter-opening";
/** The class of a chapter's first paragraph that takes no drop cap: it still starts flush. */
export const CHAPTER_FIRST_CLASS = "chapter-first";

/** The first top-level paragraph with text and the class it carries; -1 when there is none. */
function openingParagraph(blocks: readonly RichTextNode[], book: BookContext): { index: number; className: string } {
  const dropCap = book.settings.typography.chapterOpening === "dropCap";
  for (const [index, block] of blocks.entries()) {
    const text = block.type === "paragraph" ? readerPlainText(block, book.resolveName) : "";
    if (text !== "") return { index, className: dropCap && !takesDropCap(text) ? CHAPTER_FIRST_CLASS : CHAPTER_OPENING_CLASS };
  }
  return { index: -1, className: "" };
}

/**
 * A chapter's body: each top-level block on its own line. Appends the notes of its mentions to the footnote
 * state and its contents sub-entries to `headings`, when given. With `markOpening`, the first top-level
 * paragraph with text carries the chapter-opening class (an empty paragraph or a scene break before it
 * would otherwise take the drop cap), or, when it cannot take the drop cap, the chapter-first class.
 */
export function chapterToXhtml(
  document: RichTextDocument,
  book: BookContext,
  footnoteState?: FootnoteState,
  options: { sceneSeparator?: string; headings?: EpubSubheading[]; markOpening?: boolean } = {},
): string {
  const { markOpening, ...rest } = options;
  const context: XhtmlContext = { book, footnoteState, ...rest };
  const blocks = document.content ?? [];
  const opening = markOpening ? openingParagraph(blocks, book) : { index: -1, className: "" };
  return blocks
    .map((block, index) =>
      index === opening.index
        ? `<p class="${opening.className}">${inlineChildren(block, context)}</p>`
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

/** A plain text as paragraphs (`textParagraphs`): line feeds as line breaks, an empty line as an empty paragraph. */
export function paragraphsToXhtml(text: string): string {
  return textParagraphs(text)
    .map((piece) => (piece === EMPTY_LINE ? "<p>&#160;</p>" : `<p>${escapeXhtml(piece).replaceAll("\n", "<br/>")}</p>`))
    .join("\n");
}

/** A value for an attribute in double quotes. */
export const escapeXhtmlAttribute = escapeXmlAttribute;
