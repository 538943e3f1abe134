import type { LaidOutEntityNode } from "./LaidOutNodes";
import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

/** Space kept free on every side of the picture, in drawing units. */
export const PICTURE_MARGIN = 40;
/** A web of a few nodes is enlarged at most this much, so that a lone entity is not one huge disc. */
export const MAX_PICTURE_SCALE = 3;

/** Where the layout's point (x, y) is drawn: (offsetX + x × scale, offsetY + y × scale). */
export interface PictureFit {
  scale: number;
  offsetX: number;
  offsetY: number;
}

/** What the labels need around each disc: half the widest name beside it, and the name's depth below it. */
export interface LabelRoom {
  halfWidth: number;
  below: number;
}

/**
 * Scales and centres the discs so that the web fills the drawing space within the margin, whatever part of
 * the space the layout used (a layout spreads or gathers with the number of nodes). Names keep their own size,
 * so room is kept for them beside and below the discs.
 */
export function fitMapPicture(nodes: readonly LaidOutEntityNode[], labels: LabelRoom): PictureFit {
  const left = Math.min(...nodes.map((node) => node.x - node.r));
  const right = Math.max(...nodes.map((node) => node.x + node.r));
  const top = Math.min(...nodes.map((node) => node.y - node.r));
  const bottom = Math.max(...nodes.map((node) => node.y + node.r));
  const width = MAP_WIDTH - 2 * (PICTURE_MARGIN + labels.halfWidth);
  const height = MAP_HEIGHT - 2 * PICTURE_MARGIN - labels.below;
  const scale = Math.min(MAX_PICTURE_SCALE, width / Math.max(1, right - left), height / Math.max(1, bottom - top));
  return {
    scale,
    offsetX: MAP_WIDTH / 2 - ((left + right) / 2) * scale,
    offsetY: PICTURE_MARGIN + (height - (bottom - top) * scale) / 2 - top * scale,
  };
}
