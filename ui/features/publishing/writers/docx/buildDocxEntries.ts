import type { Universe } from "../../../universe/model";
import type { PublishSettings } from "../../model/PublishSettings";
import { bookContext, type BookContext } from "../shared/BookContext";
import { sceneSeparatorGlyph } from "../shared/sceneSeparatorGlyph";
import type { BookBlock, BookList, BookRun } from "../book/BookBlock";
import type { BookEntry } from "../book/BookEntry";
import type { TitlePage } from "../book/BookMatter";
import { flatRuns } from "../book/flatRuns";
import { listEntries } from "../book/listEntries";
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

function runToDocx(run: BookRun): string {
  if (run.kind === "lineEnd") return DOCX_LINE_BREAK;
  if (run.kind === "mention") return docxRun(run.text);
  const { marks } = run;
  return docxRun(run.text, { bold: marks.includes("bold"), italic: marks.includes("italic"), strike: marks.includes("strike") });
}

/** The runs of a block set as one paragraph (`flatRuns`). */
const blockRuns = (block: BookBlock): string => flatRuns(block).map(runToDocx).join("");

/** Each block of each item; the item's first block carries the list's number or bullet, nested lists a level deeper. */
function listParagraphs(list: BookList, numbering: DocxNumbering): string[] {
  return listEntries(list).map((entry) => {
    const numbered = entry.marker === undefined ? undefined : { id: numbering.idOf(entry.list), level: entry.level };
    return docxParagraph(blockRuns(entry.block), "ListParagraph", undefined, numbered);
  });
}

function blockToDocx(block: BookBlock, book: BookContext, numbering: DocxNumbering): string[] {
  switch (block.kind) {
    case "paragraph":
      return [docxParagraph(blockRuns(block) || docxRun(""))];
    case "heading":
      return [docxParagraph(blockRuns(block), block.level === 2 ? "Heading3" : "Heading2")];
    case "list":
      return listParagraphs(block, numbering);
    case "quote":
      return block.blocks.map((child) => docxParagraph(blockRuns(child), "Quote"));
    case "sceneBreak":
      return [docxTextParagraph(sceneSeparatorGlyph(book), undefined, "center")];
  }
}

function glossaryEntryParagraphs({ entity, meta, summary, fields }: BookEntry): string[] {
  const paragraphs = [docxTextParagraph(entity.name, "Heading2")];
  if (meta !== "") paragraphs.push(docxParagraph(docxRun(meta, { italic: true })));
  if (summary) paragraphs.push(docxTextParagraph(summary));
  for (const field of fields) {
    paragraphs.push(docxParagraph(docxRun(`${field.label}: `, { bold: true }) + docxRun(field.value), "ListParagraph"));
  }
  return paragraphs;
}

export function docxGlossary(book: BookContext): string[] {
  return [
    docxPageBreak(),
    docxTextParagraph(book.texts.publish.backMatter.glossary, "Heading1"),
    ...book.glossary.flatMap(glossaryEntryParagraphs),
  ];
}

function titlePageParagraphs({ title, subtitle, author, contributors }: TitlePage): string[] {
  const paragraphs = [docxTextParagraph(title, "Title", "center")];
  if (subtitle) paragraphs.push(docxTextParagraph(subtitle, "Subtitle", "center"));
  if (author) paragraphs.push(docxTextParagraph(author, undefined, "center"));
  for (const { name, role } of contributors) {
    paragraphs.push(docxParagraph(docxRun(`${name} — ${role}`, { italic: true }), undefined, "center"));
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
  const { matter } = book;
  if (frontMatter.titlePage) paragraphs.push(...titlePageParagraphs(matter.titlePage));
  if (frontMatter.rightsPage) {
    if (matter.rights.length > 0) newPage();
    paragraphs.push(...matter.rights.map((piece) => docxTextParagraph(piece)));
  }
  const dedication = frontMatter.dedication ? matter.dedication : undefined;
  if (dedication) {
    newPage();
    paragraphs.push(...dedication.map((piece) => docxParagraph(docxRun(piece, { italic: true }), undefined, "center")));
  }
  if (!onlyGlossary) {
    for (const chapter of book.chapters) {
      if (chapterStartsOnNewPage) newPage();
      paragraphs.push(docxTextParagraph(chapter.title, "Heading1"));
      for (const block of chapter.blocks) paragraphs.push(...blockToDocx(block, book, numbering));
    }
  }
  if (backMatter.glossary || onlyGlossary) {
    if (book.glossary.length > 0) {
      const [pageBreak, ...glossary] = docxGlossary(book);
      if (paragraphs.length > 0) paragraphs.push(pageBreak);
      paragraphs.push(...glossary);
    }
  }
  const aboutAuthor = backMatter.aboutAuthor && !onlyGlossary ? matter.aboutAuthor : undefined;
  if (aboutAuthor) {
    newPage();
    paragraphs.push(
      docxTextParagraph(aboutAuthor.title, "Heading1"),
      ...aboutAuthor.paragraphs.map((piece) => docxTextParagraph(piece)),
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
