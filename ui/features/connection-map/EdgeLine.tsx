import { memo } from "react";
import type { Point } from "./mapPositions";

/** A straight line between two centres; redrawn only when an end moves. */
export const EdgeLine = memo(function EdgeLine({ from, to }: { from: Point; to: Point }) {
  return <line x1={from.x} y1={from.y} x2={to.x} y2={to.y} />;
});
