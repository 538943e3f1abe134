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

export function docxParagraph(runs: string, style?: ParagraphStyle, alignment?: "center", numbering?: ParagraphNumbering): string {
  const numberingXml = numbering ? `<w:numPr><w:ilvl w:val="${numbering.level}"/><w:numId w:val="${numbering.id}"/></w:numPr>` : "";
  const properties = `${style ? `<w:pStyle w:val="${style}"/>` : ""}${numberingXml}${alignment ? `<w:jc w:val="${alignment}"/>` : ""}`;
  return `<w:p>${properties === "" ? "" : `<w:pPr>${properties}</w:pPr>`}${runs}</w:p>`;
}

export function docxTextParagraph(text: string, style?: ParagraphStyle, alignment?: "center"): string {
  return docxParagraph(docxRun(text), style, alignment);
}

export function docxPageBreak(): string {
  return '<w:p><w:r><w:br w:type="page"/></w:r></w:p>';
}

// Children of w:pPr and w:rPr stand in the schema's sequence order (spacing, ind, outlineLvl; b, i, sz),
// or strict readers refuse the file.
const STYLES: readonly [ParagraphStyle, string, string, string][] = [
  ["Title", "Title", '<w:spacing w:before="480" w:after="240"/>', '<w:b/><w:sz w:val="56"/>'],
  ["Subtitle", "Subtitle", '<w:spacing w:after="240"/>', '<w:i/><w:sz w:val="32"/>'],
  ["Heading1", "heading 1", '<w:spacing w:before="360" w:after="200"/><w:outlineLvl w:val="0"/>', '<w:b/><w:sz w:val="36"/>'],
  ["Heading2", "heading 2", '<w:spacing w:before="280" w:after="160"/><w:outlineLvl w:val="1"/>', '<w:b/><w:sz w:val="28"/>'],
  ["Heading3", "heading 3", '<w:spacing w:before="240" w:after="120"/><w:outlineLvl w:val="2"/>', '<w:b/><w:sz w:val="24"/>'],
  ["Quote", "Quote", '<w:spacing w:after="160"/><w:ind w:left="720"/>', "<w:i/>"],
  ["ListParagraph", "List Paragraph", '<w:ind w:left="720"/>', ""],
];

/** The seven paragraph styles. */
export function docxStylesXml(): string {
  const styles = STYLES.map(
    ([id, name, paragraph, run]) =>
      `<w:style w:type="paragraph" w:styleId="${id}"><w:name w:val="${name}"/><w:pPr>${paragraph}</w:pPr><w:rPr>${run}</w:rPr></w:style>`,
  ).join("");
  return `${XML_DECLARATION}<w:styles xmlns:w="${WORDPROCESSING_NAMESPACE}">${styles}</w:styles>`;
}
