import type { Universe } from "../universe/model";
import { buildMentionIndex } from "./buildMentionIndex";

/** How much each entity of a universe is mentioned, from one mention index. */
export interface EntityMentionTotals {
  /** For every entity: the ids of the chapters that mention it, in stored chapter order. */
  chapterMentionsByEntity: Map<string, Set<string>>;
  /** For every entity: its number of mentioning top-level blocks, in chapters and descriptions. */
  mentionCountByEntity: Map<string, number>;
}

export function entityMentionTotals(universe: Universe): EntityMentionTotals {
  const index = buildMentionIndex(universe);
  const chapterMentionsByEntity = new Map<string, Set<string>>();
  const mentionCountByEntity = new Map<string, number>();
  for (const entity of universe.entities) {
    const backlinks = index.get(entity.id) ?? [];
    const chapterBacklinks = backlinks.filter((backlink) => backlink.sourceType === "chapter");
    chapterMentionsByEntity.set(entity.id, new Set(chapterBacklinks.map((backlink) => backlink.sourceId)));
    mentionCountByEntity.set(entity.id, backlinks.length);
  }
  return { chapterMentionsByEntity, mentionCountByEntity };
}
