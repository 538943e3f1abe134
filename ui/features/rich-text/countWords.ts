import { countWordRuns } from "./countWordRuns";
import type { EntityNameResolver } from "./entityNameResolver";
import { mentionText, noEntityNames } from "./mentionText";
import { ENTITY_MENTION, type RichTextNode } from "./RichTextDocument";

/**
 * The number of whitespace-separated words of the node's plain text (`docPlainText`). The plain text puts a
 * space before every child, so no word spans two nodes: counting each node's own text gives the same number
 * without building the whole text.
 */
export function countWords(node: RichTextNode, resolveName: EntityNameResolver = noEntityNames): number {
  if (node.type === ENTITY_MENTION) return countWordRuns(mentionText(node, resolveName));
  let words = node.text === undefined ? 0 : countWordRuns(node.text);
  for (const child of node.content ?? []) words += countWords(child, resolveName);
  return words;
}
