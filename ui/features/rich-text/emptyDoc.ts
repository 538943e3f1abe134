import type { RichTextDocument } from "./RichTextDocument";

/** A document holding one empty paragraph; new chapters start with it. Frozen because every new chapter shares it. */
export const EMPTY_DOC: RichTextDocument = Object.freeze({
  type: "doc",
  content: Object.freeze([Object.freeze({ type: "paragraph" })]) as RichTextDocument["content"],
}) as RichTextDocument;
