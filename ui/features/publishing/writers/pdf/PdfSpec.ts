// The argument of the host's `build_pdf` command: a book as blocks of styled runs; the host lays it out.

export type FontFamily = "serif" | "sans" | "mono";

export type BlockStyle =
  "title" | "subtitle" | "author" | "heading1" | "heading2" | "heading3" | "body" | "quote" | "listItem" | "separator";

/** Millimetres. */
export interface PageSpec {
  widthMm: number;
  heightMm: number;
  marginTopMm: number;
  marginBottomMm: number;
  marginInnerMm: number;
  marginOuterMm: number;
}

/** Flags are sent only when set. Spans that meet without white space continue one word; a line feed breaks the line. */
export interface Span {
  text: string;
  bold?: true;
  italic?: true;
}

export interface Block {
  style: BlockStyle;
  spans: Span[];
  pageBreakBefore?: true;
  indent?: true;
  dropCap?: true;
  smallCaps?: true;
  bare?: true;
  /** A list item's number or bullet, set hanging before its first line. */
  marker?: string;
  /** Nesting depth of a list item, from 0. */
  level?: number;
}

export interface PdfSpec {
  title: string;
  author: string;
  page: PageSpec;
  family: FontFamily;
  sizePt: number;
  lineHeight: number;
  runningHead: string;
  pageNumbers: boolean;
  blocks: Block[];
}
