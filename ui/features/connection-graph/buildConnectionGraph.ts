import { entityMentionTotals } from "../backlinks/entityMentionTotals";
import type { Universe } from "../universe/model";
import type { CoMentionEdge, ConnectionGraph, RelationEdge } from "./ConnectionGraph";
import { graphNodes } from "./graphNodes";
import { pairKey } from "./pairKey";

/** The universe's entity web: relation edges and co-mentions in chapters (descriptions never count). */
export function buildConnectionGraph(universe: Universe): ConnectionGraph {
  const totals = entityMentionTotals(universe);
  return {
    nodes: graphNodes(universe, totals),
    relations: relationEdges(universe),
    mentions: coMentionEdges(universe, totals.chapterMentionsByEntity),
  };
}

// The first relation of a pair makes its edge; the first one back from the other side adds its label.
function relationEdges(universe: Universe): RelationEdge[] {
  const entityIds = new Set(universe.entities.map((entity) => entity.id));
  const edges = new Map<string, RelationEdge>();
  for (const entity of universe.entities) {
    for (const relation of entity.relations) {
      const targetId = relation.targetEntityId;
      if (!entityIds.has(targetId) || targetId === entity.id) continue;
      const key = pairKey(entity.id, targetId);
      const edge = edges.get(key);
      if (edge === undefined) {
        edges.set(key, { sourceId: entity.id, targetId, sourceLabel: relation.label });
      } else if (edge.sourceId === targetId && edge.targetLabel === undefined) {
        edges.set(key, { ...edge, targetLabel: relation.label });
      }
    }
  }
  return [...edges.values()];
}

function coMentionEdges(universe: Universe, chapterMentionsByEntity: Map<string, Set<string>>): CoMentionEdge[] {
  const entitiesByChapter = new Map<string, string[]>();
  for (const entity of universe.entities) {
    for (const chapterId of chapterMentionsByEntity.get(entity.id) ?? []) {
      const mentioned = entitiesByChapter.get(chapterId);
      if (mentioned === undefined) entitiesByChapter.set(chapterId, [entity.id]);
      else mentioned.push(entity.id);
    }
  }
  const edges = new Map<string, CoMentionEdge>();
  for (const mentioned of entitiesByChapter.values()) {
    for (let first = 0; first < mentioned.length; first++) {
      for (let second = first + 1; second < mentioned.length; second++) {
        const [a, b] = [mentioned[first], mentioned[second]];
        if (a === b) continue;
        const key = pairKey(a, b);
        const edge = edges.get(key);
        if (edge === undefined) {
          const [sourceId, targetId] = a < b ? [a, b] : [b, a];
          edges.set(key, { sourceId, targetId, sharedChapters: 1 });
        } else {
          edge.sharedChapters += 1;
        }
      }
    }
  }
  return [...edges.values()];
}
