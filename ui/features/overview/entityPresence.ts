import type { Entity } from "../universe/model";
import type { WorldStats } from "./buildWorldStats";

/** How many chapters mention the entity. */
export function chapterCount(stats: WorldStats, entity: Entity): number {
  return stats.chapterMentionsByEntity.get(entity.id)?.size ?? 0;
}

/** The entities by the number of chapters that mention them, most first; equal ones keep their order. */
export function byChapterCount(entities: readonly Entity[], stats: WorldStats): Entity[] {
  return entities.toSorted((first, second) => chapterCount(stats, second) - chapterCount(stats, first));
}
