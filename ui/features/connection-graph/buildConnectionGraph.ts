import { entityMentionTotals } from "../backlinks/entityMentionTotals";
import type { Universe } from "../universe/model";
import type { CoMentionEdge, ConnectionGraph, RelationEdge } from "./ConnectionGraph";
import { graphNodes } from "./graphNodes";

/** The universe's entity web: relation edges and co-mentions in chapters (descriptions never count). */
export function buildConnectionGraph(universe: Universe): ConnectionGraph {
  const totals = entityMentionTotals(universe);
  const positions = entityPositions(universe);
  return {
    nodes: graphNodes(universe, totals),
    relations: relationEdges(universe, positions),
    mentions: coMentionEdges(universe, positions, totals.chapterMentionsByEntity),
  };
}

// Pairs are keyed by the two entities' list positions: a number is quicker to hash than two joined ids (a
// large world has hundreds of thousands of pairs), and the ids themselves stay in the edge.
function entityPositions(universe: Universe): Map<string, number> {
  const positions = new Map<string, number>();
  universe.entities.forEach((entity, index) => {
    if (!positions.has(entity.id)) positions.set(entity.id, index);
  });
  return positions;
}

function pairOf(first: number, second: number, count: number): number {
  return first < second ? first * count + second : second * count + first;
}

// The first relation of a pair makes its edge; the first one back from the other side adds its label.
function relationEdges(universe: Universe, positions: Map<string, number>): RelationEdge[] {
  const count = universe.entities.length;
  const edges = new Map<number, RelationEdge>();
  for (const entity of universe.entities) {
    const source = positions.get(entity.id)!;
    for (const relation of entity.relations) {
      const targetId = relation.targetEntityId;
      const target = positions.get(targetId);
      if (target === undefined || targetId === entity.id) continue;
      const key = pairOf(source, target, count);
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

function coMentionEdges(
  universe: Universe,
  positions: Map<string, number>,
  chapterMentionsByEntity: Map<string, Set<string>>,
): CoMentionEdge[] {
  const entitiesByChapter = new Map<string, number[]>();
  for (const entity of universe.entities) {
    const position = positions.get(entity.id)!;
    for (const chapterId of chapterMentionsByEntity.get(entity.id) ?? []) {
      const mentioned = entitiesByChapter.get(chapterId);
      if (mentioned === undefined) entitiesByChapter.set(chapterId, [position]);
      else mentioned.push(position);
    }
  }
  const count = universe.entities.length;
  const edges = new Map<number, CoMentionEdge>();
  for (const mentioned of entitiesByChapter.values()) {
    for (let first = 0; first < mentioned.length; first++) {
      for (let second = first + 1; second < mentioned.length; second++) {
        const [a, b] = [mentioned[first], mentioned[second]];
        if (a === b) continue;
        const key = pairOf(a, b, count);
        const edge = edges.get(key);
        if (edge !== undefined) {
          edge.sharedChapters += 1;
          continue;
        }
        const [aId, bId] = [universe.entities[a].id, universe.entities[b].id];
        const [sourceId, targetId] = aId < bId ? [aId, bId] : [bId, aId];
        edges.set(key, { sourceId, targetId, sharedChapters: 1 });
      }
    }
  }
  return [...edges.values()];
}
