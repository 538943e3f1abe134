import { memo } from "react";
import { pairKey } from "../connection-graph/pairKey";
import type { Point } from "./mapPositions";

/** A line between two drawn things, named by what places them. */
export interface Edge {
  sourceId: string;
  targetId: string;
}

/** Where a drawn thing is, by its id or key; nothing for one not laid out. */
export type PlaceOf = (id: string) => Point | undefined;

interface EdgeRunProps {
  edges: readonly Edge[];
  placeOf: PlaceOf;
}

/**
 * A run of edges, each a straight line between the centres of its ends. Each run is a group of its own, so that
 * a drawing replaced by another leaves the page as a few groups rather than thousands of lines one by one.
 */
export const EdgeLines = memo(function EdgeLines({ edges, placeOf }: EdgeRunProps) {
  return (
    <g>
      {edges.map((edge) => {
        const [from, to] = [placeOf(edge.sourceId), placeOf(edge.targetId)];
        return from && to && <EdgeLine key={pairKey(edge.sourceId, edge.targetId)} from={from} to={to} />;
      })}
    </g>
  );
});

/** Redrawn only when an end moves. */
const EdgeLine = memo(function EdgeLine({ from, to }: { from: Point; to: Point }) {
  return <line x1={from.x} y1={from.y} x2={to.x} y2={to.y} />;
});

/**
 * A run of edges as one path of straight segments between the centres of their ends: the engine styles, lays out
 * and paints one element where lines would be hundreds, so a large web comes back on the screen sooner. Only for
 * an opaque solid stroke, which looks the same either way; where translucent lines cross, each line of its own
 * darkens the crossing, and one path would not.
 */
export const EdgePath = memo(function EdgePath({ edges, placeOf }: EdgeRunProps) {
  let segments = "";
  for (const edge of edges) {
    const [from, to] = [placeOf(edge.sourceId), placeOf(edge.targetId)];
    if (from && to) segments += `M${from.x} ${from.y}L${to.x} ${to.y}`;
  }
  return segments === "" ? null : <path d={segments} />;
});
