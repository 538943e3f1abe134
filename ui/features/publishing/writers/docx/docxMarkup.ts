import { normalizeBodyFont } from "../../model/bodyFonts";
import type { TypographySettings } from "../../model/PublishSettings";
import { escapeXmlAttribute } from "../shared/xmlText";

export const XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';
export const WORDPROCESSING_NAMESPACE = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

export interface RunFormat {
  bold?: boolean;
  italic?: boolean;
  strike?: boolean;
}

/** Text for a `w:t`: the characters XML forbids dropped, & < > and the quotation mark escaped. */
export const escapeDocxText = escapeXmlAttribute;

/** One run; line feeds in the text become line breaks, since a raw line feed in `w:t` reads as a space. */
export function docxRun(text: string, format: RunFormat = {}): string {
  const properties = `${format.bold ? "<w:b/>" : ""}${format.italic ? "<w:i/>" : ""}${format.strike ? "<w:strike/>" : ""}`;
  const pieces = text.includes("\n")
    ? text
        .split("\n")
        .map((piece) => `<w:t xml:space="preserve">${escapeDocxText(piece)}</w:t>`)
        .join("<w:br/>")
    : `<w:t xml:space="preserve">${escapeDocxText(text)}</w:t>`;
  return `<w:r>${properties === "" ? "" : `<w:rPr>${properties}</w:rPr>`}${pieces}</w:r>`;
}

export const DOCX_LINE_BREAK = "<w:r><w:br/></w:r>";

export type ParagraphStyle = "Title" | "Subtitle" | "Heading1" | "Heading2" | "Heading3" | "Quote" | "ListParagraph";

/** A paragraph's place in a numbered or bulleted list: the list's numbering id and the nesting level. */
export interface ParagraphNumbering {
  id: number;
  level: number;
}

// The document's paragraphs open with the book's first-line indent; a centred line stands in the middle.
const NO_FIRST_LINE_INDENT = '<w:ind w:firstLine="0"/>';

export function docxParagraph(
  runs: string,
  style?: ParagraphStyle,
  alignment?: "center",
  numbering?: ParagraphNumbering,
): string {
  const numberingXml = numbering
    ? `<w:numPr><w:ilvl w:val="${numbering.level}"/><w:numId w:val="${numbering.id}"/></w:numPr>`
    : "";
  const alignmentXml = alignment ? `${NO_FIRST_LINE_INDENT}<w:jc w:val="${alignment}"/>` : "";
  const properties = `${style ? `<w:pStyle w:val="${style}"/>` : ""}${numberingXml}${alignmentXml}`;
  return `<w:p>${properties === "" ? "" : `<w:pPr>${properties}</w:pPr>`}${runs}</w:p>`;
}

export function docxTextParagraph(text: string, style?: ParagraphStyle, alignment?: "center"): string {
  return docxParagraph(docxRun(text), style, alignment);
}

export function docxPageBreak(): string {
  return '<w:p><w:r><w:br w:type="page"/></w:r></w:p>';
}

// Children of w:pPr and w:rPr stand in the schema's sequence order (spacing, ind, outlineLvl; rFonts, b, i,
// sz), or strict readers refuse the file. Each style's size is the book's type size times its factor, the
// factors of the printed book; none but the body's paragraphs take the first-line indent.
const STYLES: readonly [ParagraphStyle, string, string, string, number][] = [
  ["Title", "Title", '<w:spacing w:before="480" w:after="240"/><w:ind w:firstLine="0"/>', "<w:b/>", 2.1],
  ["Subtitle", "Subtitle", '<w:spacing w:after="240"/><w:ind w:firstLine="0"/>', "<w:i/>", 1.25],
  [
    "Heading1",
    "heading 1",
    '<w:spacing w:before="360" w:after="200"/><w:ind w:firstLine="0"/><w:outlineLvl w:val="0"/>',
    "<w:b/>",
    1.7,
  ],
  [
    "Heading2",
    "heading 2",
    '<w:spacing w:before="280" w:after="160"/><w:ind w:firstLine="0"/><w:outlineLvl w:val="1"/>',
    "<w:b/>",
    1.25,
  ],
  [
    "Heading3",
    "heading 3",
    '<w:spacing w:before="240" w:after="120"/><w:ind w:firstLine="0"/><w:outlineLvl w:val="2"/>',
    "<w:b/>",
    1.08,
  ],
  ["Quote", "Quote", '<w:spacing w:after="160"/><w:ind w:left="720" w:firstLine="0"/>', "<w:i/>", 0.95],
  // A numbered item takes its indent and hanging number from the numbering, which an indent here would undo.
  ["ListParagraph", "List Paragraph", '<w:ind w:left="720"/>', "", 1],
];

/** The first-line indent of a paragraph, in type sizes, as the EPUB and the PDF indent it. */
const FIRST_LINE_INDENT = 1.2;
/** A size in half-points, as `w:sz` takes it. */
const halfPoints = (points: number) => Math.round(points * 2);
/** A length in points as twentieths of a point, as spacing and indents take it. */
const twips = (points: number) => Math.round(points * 20);

// Every paragraph and run starts from the book's type: its font, size and line height, and the first-line
// indent that parts paragraphs; the styles change what they must.
function documentDefaults({ font, sizePt, lineHeight }: TypographySettings): string {
  const name = escapeXmlAttribute(normalizeBodyFont(font));
  const fonts = `<w:rFonts w:ascii="${name}" w:hAnsi="${name}" w:eastAsia="${name}" w:cs="${name}"/>`;
  // A line of 240 is single spacing.
  const spacing = `<w:spacing w:after="0" w:line="${Math.round(lineHeight * 240)}" w:lineRule="auto"/>`;
  return (
    `<w:docDefaults><w:rPrDefault><w:rPr>${fonts}<w:sz w:val="${halfPoints(sizePt)}"/></w:rPr></w:rPrDefault>` +
    `<w:pPrDefault><w:pPr>${spacing}<w:ind w:firstLine="${twips(FIRST_LINE_INDENT * sizePt)}"/></w:pPr></w:pPrDefault></w:docDefaults>`
  );
}

/** The seven paragraph styles over the document defaults of the book's typography. */
export function docxStylesXml(typography: TypographySettings): string {
  const styles = STYLES.map(
    ([id, name, paragraph, run, factor]) =>
      `<w:style w:type="paragraph" w:styleId="${id}"><w:name w:val="${name}"/><w:pPr>${paragraph}</w:pPr>` +
      `<w:rPr>${run}<w:sz w:val="${halfPoints(factor * typography.sizePt)}"/></w:rPr></w:style>`,
  ).join("");
  return `${XML_DECLARATION}<w:styles xmlns:w="${WORDPROCESSING_NAMESPACE}">${documentDefaults(typography)}${styles}</w:styles>`;
}
