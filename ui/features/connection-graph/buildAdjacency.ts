import type { Adjacency, ConnectionGraph } from "./ConnectionGraph";

/** Neighbours by relation edges, and by co-mention edges when asked; edges to ids that are no node are skipped. */
export function buildAdjacency(graph: ConnectionGraph, includeCoMentions: boolean): Adjacency {
  const adjacency: Adjacency = new Map(graph.nodes.map((node) => [node.entityId, new Set<string>()]));
  const join = (edge: { sourceId: string; targetId: string }) => {
    const sourceNeighbours = adjacency.get(edge.sourceId);
    const targetNeighbours = adjacency.get(edge.targetId);
    if (sourceNeighbours === undefined || targetNeighbours === undefined) return;
    sourceNeighbours.add(edge.targetId);
    targetNeighbours.add(edge.sourceId);
  };
  graph.relations.forEach(join);
  if (includeCoMentions) graph.mentions.forEach(join);
  return adjacency;
}
