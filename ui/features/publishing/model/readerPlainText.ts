import type { EntityNameResolver } from "../../rich-text/entityNameResolver";
import { mentionText, noEntityNames } from "../../rich-text/mentionText";
import { ENTITY_MENTION, type RichTextNode } from "../../rich-text/RichTextDocument";
import { textAfterMention } from "../../rich-text/textAfterMention";

// Word counts use docPlainText, which puts a space before every child ("Sam , said"). Texts that readers
// see instead join the runs of one paragraph as written and separate blocks by one space, and a text after
// a mention loses the space the editor leaves after it before closing punctuation, as the chapters do.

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
  let previous: RichTextNode | undefined;
  for (const child of node.content ?? []) {
    const followsMention = previous?.type === ENTITY_MENTION;
    previous = child;
    if (INLINE_TYPES.has(child.type)) {
      const text = inlineText(child, resolveName);
      run += followsMention && child.type === "text" ? textAfterMention(text) : text;
      continue;
    }
    pieces.push(run.trim(), readerPlainText(child, resolveName));
    run = "";
  }
  pieces.push(run.trim());
  return pieces.filter((piece) => piece !== "").join(" ");
}
