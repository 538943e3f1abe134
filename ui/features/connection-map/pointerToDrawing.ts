import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

/** Drawing units per screen pixel: the drawing is scaled to fit its canvas and centred (the SVG default). */
export function drawingUnitsPerPixel(canvasWidth: number, canvasHeight: number): number {
  const fit = Math.min(canvasWidth / MAP_WIDTH, canvasHeight / MAP_HEIGHT);
  return fit > 0 ? 1 / fit : 1;
}

export interface PointerMove {
  dx: number;
  dy: number;
  canvasWidth: number;
  canvasHeight: number;
}

/** A pointer move as a pan of the drawing, in drawing units. */
export function panDelta(move: PointerMove): { dx: number; dy: number } {
  const units = drawingUnitsPerPixel(move.canvasWidth, move.canvasHeight);
  return { dx: move.dx * units, dy: move.dy * units };
}

/** A pointer move as a move of a node inside the zoomed group, so the node stays under the pointer. */
export function nodeDelta(move: PointerMove, zoom: number): { dx: number; dy: number } {
  const pan = panDelta(move);
  return { dx: pan.dx / zoom, dy: pan.dy / zoom };
}
