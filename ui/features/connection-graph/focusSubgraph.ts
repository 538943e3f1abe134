import { buildAdjacency } from "./buildAdjacency";
import type { ConnectionGraph } from "./ConnectionGraph";

const EMPTY_GRAPH: ConnectionGraph = { nodes: [], relations: [], mentions: [] };

/** The entities within `depth` steps of one entity, with the edges among them. */
export function focusSubgraph(
  graph: ConnectionGraph,
  entityId: string,
  depth: number,
  includeCoMentions = false,
): ConnectionGraph {
  const adjacency = buildAdjacency(graph, includeCoMentions);
  if (!adjacency.has(entityId)) return EMPTY_GRAPH;
  const reached = new Set([entityId]);
  let ring = [entityId];
  for (let step = 0; step < depth && ring.length > 0; step++) {
    const nextRing: string[] = [];
    for (const id of ring) {
      for (const neighbour of adjacency.get(id) ?? []) {
        if (reached.has(neighbour)) continue;
        reached.add(neighbour);
        nextRing.push(neighbour);
      }
    }
    ring = nextRing;
  }
  const bothReached = (edge: { sourceId: string; targetId: string }) => reached.has(edge.sourceId) && reached.has(edge.targetId);
  return {
    nodes: graph.nodes.filter((node) => reached.has(node.entityId)),
    relations: graph.relations.filter(bothReached),
    mentions: includeCoMentions ? graph.mentions.filter(bothReached) : [],
  };
}
