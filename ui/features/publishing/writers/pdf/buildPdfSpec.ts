import type { Universe } from "../../../universe/model";
import { normalizeBodyFont } from "../../model/bodyFonts";
import { defaultPdfSettings } from "../../model/defaultPublishSettings";
import type { PdfPageSize, PdfSettings, PublishSettings } from "../../model/PublishSettings";
import { bookContext, type BookContext } from "../shared/BookContext";
import { EMPTY_LINE } from "../shared/plainTexts";
import { sceneSeparatorGlyph } from "../shared/sceneSeparatorGlyph";
import type { BookBlock, BookList, BookParagraph, BookRun } from "../book/BookBlock";
import type { BookChapter } from "../book/BookChapter";
import type { BookEntry } from "../book/BookEntry";
import type { TitlePage } from "../book/BookMatter";
import { holdsWords } from "../book/blockText";
import { flatRuns } from "../book/flatRuns";
import { listEntries } from "../book/listEntries";
import type { Block, BlockStyle, FontFamily, PageSpec, PdfSpec, Span } from "./PdfSpec";

export const PAGE_SIZES: Readonly<Record<PdfPageSize, PageSpec>> = {
  a5: { widthMm: 148, heightMm: 210, marginTopMm: 18, marginBottomMm: 18, marginInnerMm: 18, marginOuterMm: 14 },
  trade: { widthMm: 152.4, heightMm: 228.6, marginTopMm: 20, marginBottomMm: 20, marginInnerMm: 20, marginOuterMm: 16 },
  a4: { widthMm: 210, heightMm: 297, marginTopMm: 25, marginBottomMm: 25, marginInnerMm: 28, marginOuterMm: 22 },
};

export const DEFAULT_PDF_SETTINGS: Readonly<PdfSettings> = defaultPdfSettings();

export function getPdfSettings(settings: Partial<Pick<PublishSettings, "pdf">>): PdfSettings {
  return settings.pdf ?? defaultPdfSettings();
}

/** The standard PDF family closest to a font name. */
export function pdfFontFamily(fontName: string): FontFamily {
  const name = fontName.toLowerCase();
  if (name.includes("mono") || name.includes("courier")) return "mono";
  if (["sans", "public", "helvetica", "arial"].some((part) => name.includes(part))) return "sans";
  return "serif";
}

function runSpan(run: BookRun): Span {
  // The host breaks the line at a line feed.
  if (run.kind === "lineEnd") return { text: "\n" };
  if (run.kind === "mention") return { text: run.text };
  const span: Span = { text: run.text };
  if (run.marks.includes("bold")) span.bold = true;
  if (run.marks.includes("italic")) span.italic = true;
  return span;
}

function block(style: BlockStyle, spans: Span[], flags: Omit<Block, "style" | "spans"> = {}): Block {
  return { style, spans, ...flags };
}

/** The spans of a block set as one paragraph (`flatRuns`). */
const blockSpans = (bookBlock: BookBlock): Span[] => flatRuns(bookBlock).map(runSpan);

interface PdfBlockContext {
  book: BookContext;
  chapter: BookChapter;
  /** The next paragraph with words is not indented (chapter start, after a scene break). */
  suppressIndent: boolean;
}

function paragraphBlocks(paragraph: BookParagraph, index: number, context: PdfBlockContext): Block[] {
  if (!holdsWords(paragraph.runs)) return [];
  const opening = context.book.settings.typography.chapterOpening;
  const flags: Omit<Block, "style" | "spans"> = {};
  if (!context.suppressIndent) flags.indent = true;
  const chapterOpening = context.chapter.opening;
  if (chapterOpening?.index === index && opening === "dropCap" && chapterOpening.takesDropCap) flags.dropCap = true;
  if (chapterOpening?.index === index && opening === "smallCaps") flags.smallCaps = true;
  context.suppressIndent = false;
  return [block("body", paragraph.runs.map(runSpan), flags)];
}

/** Each block of each item, the item's first with its number or bullet, nested lists one level further in. */
function listBlocks(list: BookList): Block[] {
  return listEntries(list).map(({ block: entry, level, marker }) => {
    const flags: Omit<Block, "style" | "spans"> = {};
    if (marker !== undefined) flags.marker = marker;
    if (level > 0) flags.level = level;
    return block("listItem", blockSpans(entry), flags);
  });
}

function chapterBlockToPdf(bookBlock: BookBlock, index: number, context: PdfBlockContext): Block[] {
  switch (bookBlock.kind) {
    case "paragraph":
      return paragraphBlocks(bookBlock, index, context);
    case "heading":
      return [block(bookBlock.level === 2 ? "heading3" : "heading2", blockSpans(bookBlock))];
    case "list":
      return listBlocks(bookBlock);
    case "quote":
      return bookBlock.blocks.map((child) => block("quote", blockSpans(child)));
    case "sceneBreak":
      context.suppressIndent = true;
      return [block("separator", [{ text: sceneSeparatorGlyph(context.book) }])];
  }
}

// A paragraph of nothing takes no room on the page: an empty line holds a no-break space.
const EMPTY_LINE_TEXT = "\u00A0";

/** A plain text's paragraphs (`textParagraphs`) as body blocks, one per paragraph or empty line, never indented. */
export function paragraphsToPdfBlocks(
  paragraphs: readonly string[],
  options: { italic?: boolean; bare?: boolean } = {},
): Block[] {
  return paragraphs.map((paragraph) => {
    const piece = paragraph === EMPTY_LINE ? EMPTY_LINE_TEXT : paragraph;
    const span: Span = options.italic ? { text: piece, italic: true } : { text: piece };
    return options.bare ? block("body", [span], { bare: true }) : block("body", [span]);
  });
}

function glossaryEntryBlocks({ entity, meta, summary, fields }: BookEntry): Block[] {
  const blocks = [block("heading2", [{ text: entity.name }])];
  if (meta !== "") blocks.push(block("body", [{ text: meta, italic: true }]));
  if (summary) blocks.push(block("body", [{ text: summary }]));
  for (const field of fields) {
    blocks.push(block("listItem", [{ text: `${field.label}: `, bold: true }, { text: field.value }]));
  }
  return blocks;
}

export function glossaryPdfBlocks(book: BookContext): Block[] {
  return [
    block("heading1", [{ text: book.texts.publish.backMatter.glossary }], { pageBreakBefore: true }),
    ...book.glossary.flatMap(glossaryEntryBlocks),
  ];
}

function withPageBreak(blocks: Block[]): Block[] {
  if (blocks.length > 0) blocks[0] = { ...blocks[0], pageBreakBefore: true };
  return blocks;
}

function titlePageBlocks({ title, subtitle, author, contributors }: TitlePage): Block[] {
  const blocks = [block("title", [{ text: title }], { bare: true })];
  if (subtitle) blocks.push(block("subtitle", [{ text: subtitle }], { bare: true }));
  if (author) blocks.push(block("author", [{ text: author }], { bare: true }));
  for (const { name, role } of contributors) {
    blocks.push(block("author", [{ text: `${name} — ${role}`, italic: true }], { bare: true }));
  }
  return blocks;
}

function chapterBlocks(book: BookContext): Block[] {
  const pageBreak = book.settings.chapterStartsOnNewPage;
  return book.chapters.flatMap((chapter) => {
    const heading = block("heading1", [{ text: chapter.title }], pageBreak ? { pageBreakBefore: true } : {});
    const context: PdfBlockContext = { book, chapter, suppressIndent: true };
    const body = chapter.blocks.flatMap((bookBlock, index) => chapterBlockToPdf(bookBlock, index, context));
    return [heading, ...body];
  });
}

/** The `build_pdf` request of a book, or of its glossary alone. */
export function buildPdfSpec(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date = new Date(),
  options: { onlyGlossary?: boolean } = {},
): PdfSpec {
  const book = bookContext(universe, settings, version, now);
  const onlyGlossary = options.onlyGlossary === true;
  const { frontMatter, backMatter, typography } = book.settings;
  const pdf = getPdfSettings(book.settings);
  const blocks: Block[] = [];
  const { matter } = book;
  if (frontMatter.titlePage) blocks.push(...titlePageBlocks(matter.titlePage));
  if (frontMatter.rightsPage) blocks.push(...withPageBreak(paragraphsToPdfBlocks(matter.rights, { bare: true })));
  const dedication = frontMatter.dedication ? matter.dedication : undefined;
  if (dedication) blocks.push(...withPageBreak(paragraphsToPdfBlocks(dedication, { italic: true, bare: true })));
  if (!onlyGlossary) blocks.push(...chapterBlocks(book));
  if (backMatter.glossary || onlyGlossary) {
    if (book.glossary.length > 0) blocks.push(...glossaryPdfBlocks(book));
  }
  const aboutAuthor = backMatter.aboutAuthor && !onlyGlossary ? matter.aboutAuthor : undefined;
  if (aboutAuthor) {
    blocks.push(block("heading1", [{ text: aboutAuthor.title }], { pageBreakBefore: true }));
    blocks.push(...paragraphsToPdfBlocks(aboutAuthor.paragraphs));
  }
  return {
    title: book.universe.name,
    author: book.universe.metadata?.author ?? "",
    page: PAGE_SIZES[pdf.pageSize] ?? PAGE_SIZES.trade,
    family: pdfFontFamily(normalizeBodyFont(typography.font)),
    sizePt: typography.sizePt,
    lineHeight: typography.lineHeight,
    runningHead: pdf.runningHead ? book.universe.name : "",
    pageNumbers: pdf.pageNumbers,
    blocks,
  };
}
