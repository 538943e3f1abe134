import { articulationPoints } from "./articulationPoints";
import { buildAdjacency } from "./buildAdjacency";
import type { Adjacency, ConnectionGraph, GraphDiagnostics } from "./ConnectionGraph";

const MIN_CLUSTER_SIZE = 3;

/** Loose ends, clusters and bridges of the web, with or without its co-mention edges. */
export function graphDiagnostics(graph: ConnectionGraph, includeCoMentions = true): GraphDiagnostics {
  const adjacency = buildAdjacency(graph, includeCoMentions);
  return {
    looseEnds: [...adjacency].filter(([, neighbours]) => neighbours.size === 0).map(([id]) => id),
    clusters: connectedGroups(adjacency)
      .filter((group) => group.length >= MIN_CLUSTER_SIZE)
      .sort((first, second) => second.length - first.length),
    bridges: articulationPoints(adjacency),
  };
}

function connectedGroups(adjacency: Adjacency): string[][] {
  const seen = new Set<string>();
  const groups: string[][] = [];
  for (const start of adjacency.keys()) {
    if (seen.has(start)) continue;
    const group: string[] = [];
    const stack = [start];
    seen.add(start);
    while (stack.length > 0) {
      const id = stack.pop()!;
      group.push(id);
      for (const neighbour of adjacency.get(id) ?? []) {
        if (seen.has(neighbour)) continue;
        seen.add(neighbour);
        stack.push(neighbour);
      }
    }
    groups.push(group);
  }
  return groups;
}
