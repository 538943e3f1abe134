import type { RichTextDocument, RichTextMark, RichTextNode } from "../../rich-text/RichTextDocument";
import { isRecord, listOf, readOnce, withReadValues, type Stored } from "./storedValues";

// A stored text is read down to its leaves, since every reader of a text walks it: a node or mark that is not a
// record with a type, or a text node without its text, is left out; attributes that are not a record read as
// none. Types the editor does not know are kept: the editor shows such a text read-only (`toEditorDocument`).

function readMark(value: unknown): RichTextMark | undefined {
  if (!isRecord(value) || typeof value.type !== "string") return undefined;
  return withReadValues<RichTextMark>(value, { attrs: isRecord(value.attrs) ? value.attrs : undefined });
}

const readStoredNode = readOnce((node: Stored): RichTextNode | undefined => {
  if (typeof node.type !== "string") return undefined;
  if (node.type === "text" && typeof node.text !== "string") return undefined;
  return withReadValues<RichTextNode>(node, {
    attrs: isRecord(node.attrs) ? node.attrs : undefined,
    content: node.content === undefined ? undefined : listOf(node.content, readNode),
    marks: node.marks === undefined ? undefined : listOf(node.marks, readMark),
    text: typeof node.text === "string" ? node.text : undefined,
  });
});

function readNode(value: unknown): RichTextNode | undefined {
  return isRecord(value) ? readStoredNode(value) : undefined;
}

/** The stored text as a document every reader can walk, or undefined when it is no document at all. */
export function readRichText(value: unknown): RichTextDocument | undefined {
  return isRecord(value) && (value.content === undefined || Array.isArray(value.content))
    ? (readNode(value) as RichTextDocument | undefined)
    : undefined;
}
