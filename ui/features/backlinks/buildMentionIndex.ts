import { shownName } from "../../frame/shownName";
import { entityNameResolver, type EntityNameResolver } from "../rich-text/entityNameResolver";
import { ENTITY_MENTION, type RichTextNode } from "../rich-text/RichTextDocument";
import type { Universe } from "../universe/model";
import type { Backlink, MentionIndex } from "./Backlink";
import { collectMentionIds } from "./blockMentions";

type BacklinkSource = Omit<Backlink, "excerpt">;

/**
 * Where every entity is mentioned: chapter texts first, in stored order (not reading order), then entity
 * descriptions in stored order; within one text, block by block. Ids of deleted entities get entries too.
 * Rebuilt from scratch at every call.
 */
export function buildMentionIndex(universe: Universe): MentionIndex {
  const resolveName = entityNameResolver(universe);
  const index: MentionIndex = new Map();
  for (const chapter of universe.chapters) {
    const source = { sourceType: "chapter", sourceId: chapter.id, sourceTitle: chapter.title } as const;
    indexDocumentMentions(chapter.content, source, resolveName, index);
  }
  for (const entity of universe.entities) {
    if (entity.content === undefined) continue;
    const source = { sourceType: "entity", sourceId: entity.id, sourceTitle: entity.name } as const;
    indexDocumentMentions(entity.content, source, resolveName, index);
  }
  return index;
}

/** One entry per top-level block and mentioned entity, however often the block mentions it. */
function indexDocumentMentions(
  document: RichTextNode | undefined,
  source: BacklinkSource,
  resolveName: EntityNameResolver,
  index: MentionIndex,
): void {
  for (const block of document?.content ?? []) {
    const mentioned = collectMentionIds(block);
    if (mentioned.size === 0) continue;
    const excerpt = blockExcerptText(block, resolveName).trim();
    for (const entityId of mentioned) {
      const backlinks = index.get(entityId);
      if (backlinks === undefined) index.set(entityId, [{ ...source, excerpt }]);
      else backlinks.push({ ...source, excerpt });
    }
  }
}

/**
 * The text of a node with its children glued together (no separator) and each mention as its entity's current
 * name, never its label: the name as views show it, so that a name of megabytes is not laid out whole.
 */
function blockExcerptText(node: RichTextNode, resolveName: EntityNameResolver): string {
  if (node.type === "text") return node.text ?? "";
  if (node.type === ENTITY_MENTION) {
    const entityId = node.attrs?.entityId;
    return shownName(resolveName(typeof entityId === "string" ? entityId : ""));
  }
  let text = "";
  for (const child of node.content ?? []) text += blockExcerptText(child, resolveName);
  return text;
}
