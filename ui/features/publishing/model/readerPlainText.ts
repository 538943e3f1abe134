import type { EntityNameResolver } from "../../rich-text/entityNameResolver";
import { mentionText, noEntityNames } from "../../rich-text/mentionText";
import { ENTITY_MENTION, type RichTextNode } from "../../rich-text/RichTextDocument";

// Word counts use docPlainText, which puts a space before every child ("Sam , said"). Texts that readers
// see instead join the runs of one paragraph as written and separate blocks by one space.

const INLINE_TYPES = new Set(["text", ENTITY_MENTION, "hardBreak"]);

function inlineText(node: RichTextNode, resolveName: EntityNameResolver): string {
  if (node.type === ENTITY_MENTION) return mentionText(node, resolveName);
  if (node.type === "hardBreak") return " ";
  return node.text ?? "";
}

/**
 * The text of a node as a reader sees it: the runs of a paragraph joined as written (a hard break as a
 * space), consecutive blocks joined with one space, no space at either end.
 */
export function readerPlainText(node: RichTextNode, resolveName: EntityNameResolver = noEntityNames): string {
  if (INLINE_TYPES.has(node.type)) return inlineText(node, resolveName).trim();
  const pieces: string[] = [];
  let run = node.text ?? "";
  for (const child of node.content ?? []) {
    if (INLINE_TYPES.has(child.type)) {
      run += inlineText(child, resolveName);
      continue;
    }
    pieces.push(run.trim(), readerPlainText(child, resolveName));
    run = "";
  }
  pieces.push(run.trim());
  return pieces.filter((piece) => piece !== "").join(" ");
}
