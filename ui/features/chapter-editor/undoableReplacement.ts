import type { RichTextDocument } from "../rich-text/RichTextDocument";

// Documents handed to an editor from outside normally stay out of its undo history. These are the exceptions:
// a restored version replaces text that may exist nowhere else, so one undo must bring that text back.
const undoableReplacements = new WeakSet<RichTextDocument>();

/** Makes the document, once an editor shows it in place of its text, a step the user can undo. */
export function replaceAsUndoableStep(document: RichTextDocument): void {
  undoableReplacements.add(document);
}

export function isUndoableReplacement(document: RichTextDocument): boolean {
  return undoableReplacements.has(document);
}
