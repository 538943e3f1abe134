// The argument of the host's `build_pdf` command: a book as blocks of styled runs; the host lays it out.

export type FontFamily = "serif" | "sans" | "mono";

export type BlockStyle =
  | "title"
  | "subtitle"
  | "author"
  | "heading1"
  | "heading2"
  | "heading3"
  | "body"
  | "quote"
  | "listItem"
  | "separator";

/** Millimetres. */
export interface PageSpec {
  widthMm: number;
  heightMm: number;
  marginTopMm: number;
  marginBottomMm: number;
  marginInnerMm: number;
  marginOuterMm: number;
}

/** Flags are sent only when set. */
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
