import { ENTITY_MENTION, type RichTextNode } from "../rich-text/RichTextDocument";

/** The non-empty entity ids of the mentions inside a node, in document order, each once. */
export function collectMentionIds(node: RichTextNode, found: Set<string> = new Set()): Set<string> {
  if (node.type === ENTITY_MENTION) {
    const entityId = node.attrs?.entityId;
    if (typeof entityId === "string" && entityId !== "") found.add(entityId);
  }
  for (const child of node.content ?? []) collectMentionIds(child, found);
  return found;
}

// Documents are replaced, never edited, so each one is walked once while it is in use.
const mentionsByDocument = new WeakMap<RichTextNode, readonly ReadonlySet<string>[]>();

/** The entities each top-level block of a document mentions, for the blocks that mention any. */
export function blockMentions(document: RichTextNode): readonly ReadonlySet<string>[] {
  let blocks = mentionsByDocument.get(document);
  if (blocks === undefined) {
    blocks = (document.content ?? []).map((block) => collectMentionIds(block)).filter((ids) => ids.size > 0);
    mentionsByDocument.set(document, blocks);
  }
  return blocks;
}
