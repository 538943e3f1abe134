import type { CoverTextLayer } from "./CoverDesign";

/** A layer's anchor and font size in the pixels of a cover drawn at some size. */
export interface LayerPixelPosition {
  x: number;
  y: number;
  fontSize: number;
}

/** The font size follows the width only, so a layer keeps its relative size on every proportion. */
export function layerPixelPosition(layer: CoverTextLayer, width: number, height: number): LayerPixelPosition {
  return { x: layer.x * width, y: layer.y * height, fontSize: layer.size * width };
}

const clampShare = (value: number) => Math.min(1, Math.max(0, value));

/** A dragged position kept on the cover. */
export function clampCoverPosition(x: number, y: number): { x: number; y: number } {
  return { x: clampShare(x), y: clampShare(y) };
}
