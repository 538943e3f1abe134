import type { RichTextDocument, RichTextMark, RichTextNode } from "../../rich-text/RichTextDocument";
import { isRecord, listOf, readOnce, textOrNone, withReadValues, type Stored } from "./storedValues";

// A stored text is read down to its leaves, since every reader of a text walks it: a node or mark that is not a
// record with a type, or a text node without its text, is left out; attributes that are not a record read as
// none. Types the editor does not know are kept: the editor shows such a text read-only (`toEditorDocument`).

function readMark(value: unknown): RichTextMark | undefined {
  if (!isRecord(value) || typeof value.type !== "string") return undefined;
  if (value.attrs === undefined || isRecord(value.attrs)) return value as unknown as RichTextMark;
  return withReadValues<RichTextMark>(value, { attrs: undefined });
}

// Most nodes of a long text read as they are stored: they are checked without building anything.
function readStoredNode(node: Stored, readChild = readNode): RichTextNode | undefined {
  if (typeof node.type !== "string") return undefined;
  if (node.type === "text" && typeof node.text !== "string") return undefined;
  const attrs = node.attrs === undefined || isRecord(node.attrs) ? node.attrs : undefined;
  const content = node.content === undefined ? undefined : listOf(node.content, readChild);
  const marks = node.marks === undefined ? undefined : listOf(node.marks, readMark);
  const text = textOrNone(node.text);
  if (attrs === node.attrs && content === node.content && marks === node.marks && text === node.text) {
    return node as unknown as RichTextNode;
  }
  return withReadValues<RichTextNode>(node, { attrs, content, marks, text });
}

function readNode(value: unknown): RichTextNode | undefined {
  return isRecord(value) ? readStoredNode(value) : undefined;
}

// A text is replaced, never changed in place, and so are its blocks: the text made by a keystroke holds every
// other block as it was, so each stored text and each of its blocks is read once.
const readStoredBlock = readOnce((block) => readStoredNode(block));
const readBlock = (value: unknown) => (isRecord(value) ? readStoredBlock(value) : undefined);
const readStoredText = readOnce((text) => readStoredNode(text, readBlock));

/** The stored text as a document every reader can walk, or undefined when it is no document at all. */
export function readRichText(value: unknown): RichTextDocument | undefined {
  return isRecord(value) && (value.content === undefined || Array.isArray(value.content))
    ? (readStoredText(value) as RichTextDocument | undefined)
    : undefined;
}
