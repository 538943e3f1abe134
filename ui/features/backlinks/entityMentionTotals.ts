import type { Universe } from "../universe/model";
import { blockMentions } from "./blockMentions";

/** How much each entity of a universe is mentioned, counted as the mention index counts. */
export interface EntityMentionTotals {
  /** For every entity: the ids of the chapters that mention it, in stored chapter order. */
  chapterMentionsByEntity: Map<string, Set<string>>;
  /** For every entity: its number of mentioning top-level blocks, in chapters and descriptions. */
  mentionCountByEntity: Map<string, number>;
}

export function entityMentionTotals(universe: Universe): EntityMentionTotals {
  const chapterMentionsByEntity = new Map(universe.entities.map((entity) => [entity.id, new Set<string>()]));
  const mentionCountByEntity = new Map(universe.entities.map((entity) => [entity.id, 0]));
  const count = (entityIds: ReadonlySet<string>, chapterId?: string) => {
    for (const entityId of entityIds) {
      const mentions = mentionCountByEntity.get(entityId);
      if (mentions === undefined) continue;
      mentionCountByEntity.set(entityId, mentions + 1);
      if (chapterId !== undefined) chapterMentionsByEntity.get(entityId)?.add(chapterId);
    }
  };
  for (const chapter of universe.chapters) {
    for (const entityIds of blockMentions(chapter.content)) count(entityIds, chapter.id);
  }
  for (const entity of universe.entities) {
    if (entity.content === undefined) continue;
    for (const entityIds of blockMentions(entity.content)) count(entityIds);
  }
  return { chapterMentionsByEntity, mentionCountByEntity };
}
