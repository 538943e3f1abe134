import type { Universe } from "../../../universe/model";
import { bookIdentifier } from "../../model/bookIdentifier";
import type { PublishSettings } from "../../model/PublishSettings";
import { bookContext, type BookContext } from "../shared/BookContext";
import { EMPTY_LINE, nonBlank } from "../shared/plainTexts";
import { sceneSeparatorGlyph } from "../shared/sceneSeparatorGlyph";
import type { BookBlock, BookHeading, BookList, BookMark, BookParagraph, BookRun, MentionRun, TextRun } from "../book/BookBlock";
import type { BookEntry } from "../book/BookEntry";
import type { TitlePage } from "../book/BookMatter";
import {
  escapeChapterText,
  escapeHeadingText,
  escapeLineStarts,
  escapeMarkdown,
  escapeMarkdownText,
  holdsInlineMarkup,
  holdsLineTerminator,
} from "./escapeMarkdown";
import { HeadingIds } from "./headingIds";

interface MarkdownContext {
  book: BookContext;
  /** The heading id of each glossary entry that mentions link to, by entity id; empty inside glossary descriptions. */
  glossaryAnchors: ReadonlyMap<string, string>;
}

const BLOCK_SEPARATOR = "\n\n---\n\n";
// A backslash before the line feed: trailing spaces vanish in editors, and a line of spaces alone would end
// the paragraph, where two breaks in a row must leave an empty line.
const HARD_BREAK = "\\\n";

const MARK_WRAPPERS: Readonly<Record<Exclude<BookMark, "code">, string>> = { bold: "**", italic: "*", strike: "~~" };

// Emphasis whose delimiter touches white space on its inner side is no emphasis ("**bold **world"), so the
// white space at a marked text's edges stands outside the delimiters; white space alone takes no marks.
function textToMarkdown({ text, marks }: TextRun): string {
  // Most runs are plain words: no mark to place and nothing to escape.
  if (marks.length === 0 && !holdsInlineMarkup(text)) return text;
  const inner = text.trim();
  if (inner === "") return text;
  const before = text.slice(0, text.length - text.trimStart().length);
  const after = text.slice(text.trimEnd().length);
  let written = escapeChapterText(inner);
  for (const mark of marks) written = mark === "code" ? `\`${inner}\`` : `${MARK_WRAPPERS[mark]}${written}${MARK_WRAPPERS[mark]}`;
  return before + written + after;
}

function mentionToMarkdown({ entity, text }: MentionRun, context: MarkdownContext): string {
  const written = escapeMarkdown(text);
  const anchor = entity && context.book.settings.mentionsLinkToGlossary ? context.glossaryAnchors.get(entity.id) : undefined;
  return anchor === undefined ? written : `[${written}](#${anchor})`;
}

function runToMarkdown(run: BookRun, context: MarkdownContext, inHeading: boolean): string {
  // A heading is one line: its hard breaks are spaces.
  if (run.kind === "lineEnd") return inHeading ? " " : HARD_BREAK;
  return run.kind === "mention" ? mentionToMarkdown(run, context) : textToMarkdown(run);
}

function runsToMarkdown(runs: readonly BookRun[], context: MarkdownContext, inHeading = false): string {
  return runs.map((run) => runToMarkdown(run, context, inHeading)).join("");
}

function listToMarkdown(list: BookList, context: MarkdownContext): string {
  return list.items
    .map((item, index) => {
      const marker = list.ordered ? `${list.start + index}.` : "-";
      // Continuation lines line up with the item's text, so nested lists and later paragraphs stay in it.
      const continuation = " ".repeat(marker.length + 1);
      return `${marker} ${listItemToMarkdown(item, context).replace(/\n(?=.)/g, `\n${continuation}`)}`;
    })
    .join("\n");
}

function listItemToMarkdown(blocks: readonly BookBlock[], context: MarkdownContext): string {
  return blocks
    .map((block, index) => {
      const written = blockToMarkdown(block, context);
      // A second paragraph needs a blank line before it to stay a paragraph of the item.
      return index === 0 ? written : `${block.kind === "list" ? "\n" : "\n\n"}${written}`;
    })
    .join("");
}

// Two lists of one kind in a row read as one list, numbered on from the first: an empty comment between
// them ends it.
const LIST_END = "<!-- -->";

const blockType = (block: BookBlock) => (block.kind === "list" ? (block.ordered ? "orderedList" : "bulletList") : block.kind);

/** The texts of blocks that are not blank, to be joined by an empty line. */
function blocksMarkdown(blocks: readonly BookBlock[], context: MarkdownContext): string[] {
  const written: string[] = [];
  let previousType = "";
  for (const block of blocks) {
    const text = blockToMarkdown(block, context);
    if (isBlank(text)) continue;
    const type = blockType(block);
    if (block.kind === "list" && type === previousType) written.push(LIST_END);
    written.push(text);
    previousType = type;
  }
  return written;
}

// Spaces or a tab opening a line would make it a code block: a paragraph's lines start at their text. Most
// paragraphs are one line, with one line start to look at.
const LINE_INDENT = /^[ \t]+/gm;
const FIRST_LINE_INDENT = new RegExp(LINE_INDENT.source);
function withoutLineIndents(text: string, multiline: boolean): string {
  if (multiline) return text.replace(LINE_INDENT, "");
  // A slice shares the paragraph's characters, where a replacement would copy them.
  const indent = FIRST_LINE_INDENT.exec(text);
  return indent === null ? text : text.slice(indent[0].length);
}

// "\s" is what trimming takes away: a search for anything else stops at a block's first letter, where a trim
// would make a copy of the block without its closing spaces.
const NOT_BLANK = /\S/;
const isBlank = (text: string) => !NOT_BLANK.test(text);

function paragraphToMarkdown(paragraph: BookParagraph, context: MarkdownContext): string {
  const text = runsToMarkdown(paragraph.runs, context);
  // Taking the indents leaves the line ends where they were: one look for them serves both steps.
  const multiline = holdsLineTerminator(text);
  return escapeLineStarts(withoutLineIndents(text, multiline), multiline);
}

function headingToMarkdown(heading: BookHeading, context: MarkdownContext): string {
  const title = runsToMarkdown(heading.runs, context, true).trim();
  // An empty heading would be a heading line without text.
  return title === "" ? "" : `${heading.level === 2 ? "###" : "##"} ${title}`;
}

function blockToMarkdown(block: BookBlock, context: MarkdownContext): string {
  switch (block.kind) {
    case "paragraph":
      return paragraphToMarkdown(block, context);
    case "heading":
      return headingToMarkdown(block, context);
    case "list":
      return listToMarkdown(block, context);
    case "quote":
      return blocksMarkdown(block.blocks, context)
        .join("\n\n")
        .split("\n")
        .map((line) => `> ${line}`)
        .join("\n");
    // The asterisks' "* * *" alone on its line is Markdown's own thematic break; the other glyphs are plain text.
    case "sceneBreak":
      return sceneSeparatorGlyph(context.book);
  }
}

/**
 * A plain text as every format prints it (`textParagraphs`): paragraphs at blank lines, every other line
 * feed a hard break; each line is trimmed (spaces opening a line could make it a code block or, before an
 * asterisk, a list) and written by `line`, an empty line inside a paragraph kept as an empty line. The blank
 * line that parts two paragraphs is the first empty line between them; each further one opens the next
 * paragraph with a hard break (an empty paragraph is no paragraph to readers).
 */
function plainTextToMarkdown(paragraphs: readonly string[], line: (trimmed: string) => string): string {
  const written: string[] = [];
  let emptyLines = 0;
  for (const paragraph of paragraphs) {
    if (paragraph === EMPTY_LINE) {
      emptyLines += 1;
      continue;
    }
    const lines = paragraph
      .split("\n")
      .map((piece) => (piece.trim() === "" ? "" : line(piece.trim())))
      .join(HARD_BREAK);
    written.push(HARD_BREAK.repeat(Math.max(0, emptyLines - 1)) + lines);
    emptyLines = 0;
  }
  return written.join("\n\n");
}

const italicLine = (line: string) => `*${escapeMarkdown(line)}*`;

function titlePage({ title, subtitle, series, author, contributors, publisher, synopsis }: TitlePage): string {
  const lines = [
    `# ${escapeHeadingText(title)}`,
    subtitle ? `## ${escapeHeadingText(subtitle)}` : "",
    series ? `*${escapeMarkdown(series)}*` : "",
    author ? escapeMarkdownText(author) : "",
  ];
  for (const { name, role } of contributors) lines.push(escapeMarkdownText(`${name} — ${role}`));
  if (publisher) lines.push(`*${escapeMarkdown(publisher)}*`);
  const present = lines.filter((line) => line !== "");
  // An empty element before the synopsis leaves three empty lines above its quote.
  if (synopsis.length > 0) present.push("", `> ${plainTextToMarkdown(synopsis, escapeMarkdownText).replaceAll("\n", "\n> ")}`);
  return present.join("\n\n");
}

export function markdownFrontMatter(book: BookContext): string[] {
  const { frontMatter } = book.settings;
  const blocks = [];
  const { matter } = book;
  if (frontMatter.titlePage) blocks.push(titlePage(matter.titlePage));
  if (frontMatter.rightsPage) blocks.push(plainTextToMarkdown(matter.rights, escapeMarkdownText));
  const dedication = frontMatter.dedication ? matter.dedication : undefined;
  if (dedication) blocks.push(plainTextToMarkdown(dedication, italicLine));
  return blocks;
}

function glossaryEntryMarkdown({ entity, meta, summary, fields, description }: BookEntry, book: BookContext): string {
  const descriptionText = blocksMarkdown(description, { book, glossaryAnchors: new Map() }).join("\n\n");
  const fieldLines = fields.map((field) => `- **${escapeMarkdown(field.label)}:** ${escapeMarkdown(field.value)}`).join("\n");
  return [
    `## ${escapeHeadingText(entity.name)}`,
    meta ? `*${escapeMarkdown(meta)}*` : "",
    summary ? escapeMarkdownText(summary) : "",
    descriptionText.trim() !== "" ? descriptionText : "",
    fieldLines,
  ]
    .filter((part) => part !== "")
    .join("\n\n");
}

/** The glossary of the entries whose texts (`glossaryEntryMarkdown`) are given, in their order. */
function markdownGlossary(book: BookContext, entryTexts: readonly string[]): string {
  return [`# ${escapeHeadingText(book.texts.publish.backMatter.glossary)}`, ...entryTexts].join("\n\n");
}

/**
 * The id a reader gives each glossary entry's heading, by entity id, reading the blocks before the glossary
 * and then the entries' texts: each entry's heading comes first in its text. Two entries of one name, or an
 * entry named as a chapter, get the numbered ids readers give them.
 */
function readerGlossaryAnchors(
  before: readonly string[],
  entries: readonly BookEntry[],
  entryTexts: readonly string[],
  book: BookContext,
) {
  const ids = new HeadingIds();
  for (const block of before) ids.ofMarkdown(block);
  ids.ofMarkdown(`# ${escapeHeadingText(book.texts.publish.backMatter.glossary)}`);
  return new Map(entries.map(({ entity }, index) => [entity.id, ids.ofMarkdown(entryTexts[index])[0]]));
}

const sameAnchors = (a: ReadonlyMap<string, string>, b: ReadonlyMap<string, string>) =>
  [...a].every(([id, anchor]) => b.get(id) === anchor);

function joinBlocks(blocks: string[]): string {
  const present = blocks.filter((block) => !isBlank(block));
  // The closing line feed goes onto the last block: added to the whole text, it would copy the whole text again.
  if (present.length > 0) present[present.length - 1] += "\n";
  return present.length > 0 ? present.join(BLOCK_SEPARATOR) : "\n";
}

/** An HTML comment holding the text; "--" inside it could end the comment early, so it is broken up. */
function htmlComment(text: string): string {
  return `<!-- ${text.replace(/-(?=-)/g, "- ")} -->`;
}

/** The whole book as one Markdown text, ending in one line feed. */
export function renderMarkdownBook(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date = new Date(),
): string {
  const book = bookContext(universe, settings, version, now);
  const entries = book.settings.backMatter.glossary ? book.glossary : [];
  const firstGuess = new HeadingIds();
  const guessedAnchors = new Map(
    entries.map(({ entity }) => [entity.id, firstGuess.next(escapeHeadingText(entity.name).trim())]),
  );
  let blocks = markdownBodyBlocks(book, guessedAnchors);
  if (entries.length > 0) {
    // Each entry's text is written once, for the reader's ids and for the glossary.
    const entryTexts = entries.map((entry) => glossaryEntryMarkdown(entry, book));
    const anchors = readerGlossaryAnchors(blocks, entries, entryTexts, book);
    // Only a name that a reader numbers makes the text be written again with the numbered ids.
    if (!sameAnchors(anchors, guessedAnchors)) blocks = markdownBodyBlocks(book, anchors);
    blocks.push(markdownGlossary(book, entryTexts));
  }
  const { backMatter } = book.settings;
  const aboutAuthor = backMatter.aboutAuthor ? book.matter.aboutAuthor : undefined;
  if (aboutAuthor)
    blocks.push(
      `# ${escapeHeadingText(aboutAuthor.title)}\n\n${plainTextToMarkdown(aboutAuthor.paragraphs, escapeMarkdownText)}`,
    );
  const identifier = bookIdentifier(book.universe);
  if (identifier) blocks.push(htmlComment(identifier));
  return joinBlocks(blocks);
}

/** Front matter, contents and chapters: the blocks before the glossary. */
function markdownBodyBlocks(book: BookContext, glossaryAnchors: ReadonlyMap<string, string>): string[] {
  const { settings } = book;
  const context: MarkdownContext = { book, glossaryAnchors };
  const { chapters } = book;
  const blocks = markdownFrontMatter(book);
  if (settings.tocDepth !== undefined && chapters.length > 0) {
    const lines = chapters.map((chapter) => `- ${escapeMarkdownText(chapter.title)}`);
    blocks.push(`## ${escapeHeadingText(book.texts.epub.tableOfContents)}\n\n${lines.join("\n")}`);
  }
  const watermark = nonBlank(settings.epub.watermark);
  for (const chapter of chapters) {
    // The chapter's blocks are joined once, with its title: joining its text first copied the whole book once more.
    const parts = [`# ${escapeHeadingText(chapter.title)}`, ...blocksMarkdown(chapter.blocks, context)];
    if (watermark) parts.push(`*${escapeMarkdown(watermark)}*`);
    blocks.push(parts.join("\n\n"));
  }
  return blocks;
}

/** The glossary alone: the book's title, then the glossary when it has entries. */
export function renderMarkdownGlossary(universe: Universe, settings: PublishSettings): string {
  const book = bookContext(universe, settings, "", new Date());
  const entries = book.glossary;
  const blocks = [`# ${escapeHeadingText(book.universe.name)}`];
  if (entries.length > 0)
    blocks.push(
      markdownGlossary(
        book,
        entries.map((entry) => glossaryEntryMarkdown(entry, book)),
      ),
    );
  return joinBlocks(blocks);
}
