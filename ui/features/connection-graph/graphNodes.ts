import type { EntityMentionTotals } from "../backlinks/entityMentionTotals";
import type { Universe } from "../universe/model";
import type { GraphNode } from "./ConnectionGraph";
import { shownName } from "../../frame/shownName";

/** One node per entity, in list order. */
export function graphNodes(universe: Universe, totals: EntityMentionTotals): GraphNode[] {
  return universe.entities.map((entity) => ({
    entityId: entity.id,
    name: shownName(entity.name),
    categoryId: entity.categoryId,
    mentions: totals.mentionCountByEntity.get(entity.id) ?? 0,
  }));
}
