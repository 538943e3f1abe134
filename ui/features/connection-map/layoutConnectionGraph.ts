import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { MAP_CENTRE, type MapMode } from "./mapSpace";
import { nodeRadius } from "./nodeRadius";
import { allAtOnce, type InSlices } from "./inSlices";
import { around, forceLayoutInSlices, type LayoutLink } from "./runForceLayout";

const RELATION_FORCA = 0.9;
const CO_MENTION_FORCA = 0.15;
const START_SPREAD = 100;

/** Lays out the entity web from fresh random positions; the nodes come back in the graph's order. */
export function layoutConnectionGraph(
  graph: ConnectionGraph,
  mode: MapMode,
  focusId?: string,
  random: () => number = Math.random,
): LaidOutEntityNode[] {
  return allAtOnce(connectionGraphLayoutInSlices(graph, mode, focusId, random));
}

/** layoutConnectionGraph a few ticks at a time. */
export function* connectionGraphLayoutInSlices(
  graph: ConnectionGraph,
  mode: MapMode,
  focusId: string | undefined,
  random: () => number,
): InSlices<LaidOutEntityNode[]> {
  if (graph.nodes.length === 0) return [];
  const nodes = graph.nodes.map((node) => ({
    ...node,
    r: nodeRadius(node.mentions, mode, node.entityId === focusId),
    x: around(MAP_CENTRE.x, START_SPREAD, random),
    y: around(MAP_CENTRE.y, START_SPREAD, random),
  }));
  const ids = new Set(graph.nodes.map((node) => node.entityId));
  const links: LayoutLink[] = [
    ...graph.relations.map((edge) => ({ source: edge.sourceId, target: edge.targetId, forca: RELATION_FORCA })),
    ...graph.mentions.map((edge) => ({ source: edge.sourceId, target: edge.targetId, forca: CO_MENTION_FORCA })),
  ].filter((link) => ids.has(link.source) && ids.has(link.target));
  yield* forceLayoutInSlices(nodes, links, {
    charge: mode === "focus" ? -420 : -110,
    key: (node) => node.entityId,
    distance: (link) => (link.forca > 0.5 ? 120 : 70),
    strength: (link) => link.forca,
  });
  return nodes;
}
