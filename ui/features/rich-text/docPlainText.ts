import type { EntityNameResolver } from "./entityNameResolver";
import { mentionText, noEntityNames } from "./mentionText";
import { ENTITY_MENTION, type RichTextNode } from "./RichTextDocument";

/**
 * The plain text of a node: its own text, then one space and the plain text of each child. Every child gets
 * its space, also between text runs of one paragraph, so a word with differently marked letters comes out in
 * two pieces; word counts everywhere depend on exactly this shape. Leading and doubled spaces are left in.
 */
export function docPlainText(node: RichTextNode, resolveName: EntityNameResolver = noEntityNames): string {
  if (node.type === ENTITY_MENTION) return mentionText(node, resolveName);
  let text = node.text ?? "";
  for (const child of node.content ?? []) text += " " + docPlainText(child, resolveName);
  return text;
}
