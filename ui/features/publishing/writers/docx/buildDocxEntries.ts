import type { RichTextNode } from "../../../rich-text/RichTextDocument";
import type { Entity, Universe } from "../../../universe/model";
import { listIncludedChapters } from "../../model/chapterSelection";
import { glossaryEntities } from "../../model/glossaryEntities";
import type { PublishSettings } from "../../model/PublishSettings";
import { bookContext, type BookContext } from "../shared/BookContext";
import {
  aboutAuthorTitle,
  chapterTitle,
  contributorRoleLabel,
  filledMatterText,
  glossaryFields,
  glossaryMetaLine,
  nonBlank,
  resolveMention,
  rightsPageText,
  sceneSeparatorGlyph,
  textParagraphs,
} from "../shared/bookTexts";
import { listEntries } from "../shared/listEntries";
import { isInlineNode, writeNode, type NodeTable } from "../shared/nodeTable";
import {
  DOCX_LINE_BREAK,
  docxPageBreak,
  docxParagraph,
  docxRun,
  docxStylesXml,
  docxTextParagraph,
  WORDPROCESSING_NAMESPACE,
  XML_DECLARATION,
} from "./docxMarkup";
import { docxCoreProperties } from "./docxCoreProperties";
import { DocxNumbering } from "./docxNumbering";

/** One file of the package for the host's `build_zip`. */
export interface ZipEntry {
  name: string;
  content: string;
}

const hasMark = (node: RichTextNode, type: string) => (node.marks ?? []).some((mark) => mark.type === type);

const INLINE_RUNS: NodeTable<BookContext, string> = {
  types: {
    text: (node) =>
      docxRun(node.text ?? "", { bold: hasMark(node, "bold"), italic: hasMark(node, "italic"), strike: hasMark(node, "strike") }),
    hardBreak: () => DOCX_LINE_BREAK,
    entityMention: (node, book) => docxRun(resolveMention(node, book).text),
  },
  other: (node, book) => childRuns(node, book),
};

export function inlineToDocx(node: RichTextNode, book: BookContext): string {
  return writeNode(INLINE_RUNS, node, book);
}

/** The runs of a node's children; blocks flattened into one paragraph are parted by a space. */
function childRuns(node: RichTextNode, book: BookContext): string {
  let runs = "";
  for (const child of node.content ?? []) {
    const written = inlineToDocx(child, book);
    if (!isInlineNode(child) && runs !== "" && written !== "") runs += docxRun(" ");
    runs += written;
  }
  return runs;
}

/** What the block writer needs beside the book: the document's list numbering, which it adds to. */
interface DocxContext {
  book: BookContext;
  numbering: DocxNumbering;
}

function quoteParagraphs(node: RichTextNode, { book }: DocxContext): string[] {
  return (node.content ?? []).map((child) => docxParagraph(childRuns(child, book), "Quote"));
}

/** Each block of each item; the item's first block carries the list's number or bullet, nested lists a level deeper. */
function listParagraphs(node: RichTextNode, { book, numbering }: DocxContext): string[] {
  return listEntries(node).map((entry) => {
    const numbered =
      entry.marker === undefined ? undefined : { id: numbering.idOf(entry.list, entry.ordered), level: entry.level };
    return docxParagraph(childRuns(entry.node, book), "ListParagraph", undefined, numbered);
  });
}

const BLOCK_PARAGRAPHS: NodeTable<DocxContext, string[]> = {
  types: {
    paragraph: (node, { book }) => [docxParagraph(childRuns(node, book) || docxRun(""))],
    heading: (node, { book }) => [docxParagraph(childRuns(node, book), node.attrs?.level === 2 ? "Heading3" : "Heading2")],
    bulletList: listParagraphs,
    orderedList: listParagraphs,
    blockquote: quoteParagraphs,
    horizontalRule: (_node, { book }) => [docxTextParagraph(sceneSeparatorGlyph(book), undefined, "center")],
    // Text directly inside a block outside this table (a code block) is not part of the book.
    text: () => [],
  },
  other: (node, context) => (node.content ?? []).flatMap((child) => blockToDocx(child, context)),
};

export function blockToDocx(node: RichTextNode, context: DocxContext): string[] {
  return writeNode(BLOCK_PARAGRAPHS, node, context);
}

function glossaryEntryParagraphs(entity: Entity, book: BookContext): string[] {
  const paragraphs = [docxTextParagraph(entity.name, "Heading2")];
  const meta = glossaryMetaLine(entity, book);
  if (meta !== "") paragraphs.push(docxParagraph(docxRun(meta, { italic: true })));
  const summary = nonBlank(entity.summary);
  if (summary) paragraphs.push(docxTextParagraph(summary));
  for (const field of glossaryFields(entity, book)) {
    paragraphs.push(docxParagraph(docxRun(`${field.label}: `, { bold: true }) + docxRun(field.value), "ListParagraph"));
  }
  return paragraphs;
}

export function docxGlossary(book: BookContext, entries: readonly Entity[]): string[] {
  return [
    docxPageBreak(),
    docxTextParagraph(book.texts.publish.backMatter.glossary, "Heading1"),
    ...entries.flatMap((entity) => glossaryEntryParagraphs(entity, book)),
  ];
}

function titlePageParagraphs(book: BookContext): string[] {
  const metadata = book.universe.metadata ?? {};
  const paragraphs = [docxTextParagraph(book.universe.name, "Title", "center")];
  const subtitle = nonBlank(metadata.subtitle);
  if (subtitle) paragraphs.push(docxTextParagraph(subtitle, "Subtitle", "center"));
  const author = nonBlank(metadata.author);
  if (author) paragraphs.push(docxTextParagraph(author, undefined, "center"));
  for (const contributor of metadata.contributors ?? []) {
    const name = nonBlank(contributor.name);
    if (!name) continue;
    const line = `${name} — ${contributorRoleLabel(contributor.role, book)}`;
    paragraphs.push(docxParagraph(docxRun(line, { italic: true }), undefined, "center"));
  }
  return paragraphs;
}

/** The paragraphs of the book (or its glossary alone), in reading order. */
function bookParagraphs(book: BookContext, onlyGlossary: boolean, numbering: DocxNumbering): string[] {
  const { frontMatter, backMatter, chapterStartsOnNewPage } = book.settings;
  const paragraphs: string[] = [];
  // A page break before anything else would open the document with a blank page.
  const newPage = () => {
    if (paragraphs.length > 0) paragraphs.push(docxPageBreak());
  };
  if (frontMatter.titlePage) paragraphs.push(...titlePageParagraphs(book));
  if (frontMatter.rightsPage) {
    const pieces = textParagraphs(rightsPageText(book));
    if (pieces.length > 0) newPage();
    paragraphs.push(...pieces.map((piece) => docxTextParagraph(piece)));
  }
  const dedication = frontMatter.dedication ? filledMatterText(frontMatter.dedicationText, book) : undefined;
  if (dedication) {
    newPage();
    paragraphs.push(
      ...textParagraphs(dedication).map((piece) => docxParagraph(docxRun(piece, { italic: true }), undefined, "center")),
    );
  }
  if (!onlyGlossary) {
    for (const chapter of listIncludedChapters(book.universe, book.settings)) {
      if (chapterStartsOnNewPage) newPage();
      paragraphs.push(docxTextParagraph(chapterTitle(chapter, book), "Heading1"));
      for (const node of chapter.content.content ?? []) paragraphs.push(...blockToDocx(node, { book, numbering }));
    }
  }
  if (backMatter.glossary || onlyGlossary) {
    const entries = glossaryEntities(book.universe, book.settings);
    if (entries.length > 0) {
      const [pageBreak, ...glossary] = docxGlossary(book, entries);
      if (paragraphs.length > 0) paragraphs.push(pageBreak);
      paragraphs.push(...glossary);
    }
  }
  const aboutAuthor = backMatter.aboutAuthor && !onlyGlossary ? filledMatterText(backMatter.aboutAuthorText, book) : undefined;
  if (aboutAuthor) {
    newPage();
    paragraphs.push(
      docxTextParagraph(aboutAuthorTitle(book), "Heading1"),
      ...textParagraphs(aboutAuthor).map((piece) => docxTextParagraph(piece)),
    );
  }
  return paragraphs;
}

export function docxDocumentXml(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date,
  onlyGlossary: boolean,
): string {
  return bookDocumentXml(bookContext(universe, settings, version, now), onlyGlossary, new DocxNumbering());
}

function bookDocumentXml(book: BookContext, onlyGlossary: boolean, numbering: DocxNumbering): string {
  const body = bookParagraphs(book, onlyGlossary, numbering).join("");
  return `${XML_DECLARATION}<w:document xmlns:w="${WORDPROCESSING_NAMESPACE}"><w:body>${body}<w:sectPr/></w:body></w:document>`;
}

const PACKAGE = "http://schemas.openxmlformats.org/package/2006";
const OFFICE_RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/** A relationships part; the relationships are given as type and target and numbered from rId1. */
function relationships(...targets: [type: string, target: string][]): string {
  const listed = targets.map(([type, target], index) => `<Relationship Id="rId${index + 1}" Type="${type}" Target="${target}"/>`);
  return `${XML_DECLARATION}<Relationships xmlns="${PACKAGE}/relationships">${listed.join("")}</Relationships>`;
}

const CONTENT_TYPES =
  `${XML_DECLARATION}<Types xmlns="${PACKAGE}/content-types">` +
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
  '<Default Extension="xml" ContentType="application/xml"/>' +
  '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>' +
  '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>' +
  '<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>' +
  '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>' +
  "</Types>";

/** The seven parts of the DOCX package, in the order the archive stores them. */
export function buildDocxEntries(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date = new Date(),
  options: { onlyGlossary?: boolean } = {},
): ZipEntry[] {
  const book = bookContext(universe, settings, version, now);
  const numbering = new DocxNumbering();
  const document = bookDocumentXml(book, options.onlyGlossary === true, numbering);
  const packageRelationships = relationships(
    [`${OFFICE_RELATIONSHIPS}/officeDocument`, "word/document.xml"],
    [`${PACKAGE}/relationships/metadata/core-properties`, "docProps/core.xml"],
  );
  const documentRelationships = relationships(
    [`${OFFICE_RELATIONSHIPS}/styles`, "styles.xml"],
    [`${OFFICE_RELATIONSHIPS}/numbering`, "numbering.xml"],
  );
  return [
    { name: "[Content_Types].xml", content: CONTENT_TYPES },
    { name: "_rels/.rels", content: packageRelationships },
    { name: "word/_rels/document.xml.rels", content: documentRelationships },
    { name: "word/styles.xml", content: docxStylesXml(book.settings.typography) },
    { name: "word/numbering.xml", content: numbering.xml() },
    { name: "word/document.xml", content: document },
    { name: "docProps/core.xml", content: docxCoreProperties(book) },
  ];
}
