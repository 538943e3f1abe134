import type { CoverTextAlign, CoverTextLayer } from "./CoverDesign";
import { coverFrameRects, type FrameRect, type PixelBox } from "./coverFrame";
import { layerPixelPosition } from "./layerPixelPosition";
import { wrapCoverText, type MeasureText } from "./wrapCoverText";

/** Texts wrap at this share of the cover width. */
export const COVER_WRAP_SHARE = 0.86;

/** Distance between baselines as a multiple of the font size. */
export const COVER_LINE_HEIGHT = 1.25;

/** A line placed on the cover: drawn at (x, y) with the layer's alignment and a middle baseline. */
export interface PlacedCoverLine {
  text: string;
  x: number;
  y: number;
}

/** Where a layer's text, its block and its frame go on a cover of some size, in that cover's pixels. */
export interface CoverLayerLayout {
  fontSize: number;
  lineHeight: number;
  align: CoverTextAlign;
  lines: PlacedCoverLine[];
  /** The text block: the widest line's width, every line's height, placed by the alignment. */
  box: PixelBox;
  frames: FrameRect[];
}

/**
 * How wide the lines may run: the wrap share of the cover, and no further than the margin that share leaves
 * on the side the text grows towards from its anchor (both sides for a centred text). A left-aligned text
 * anchored in the middle thus wraps before the right margin instead of running off the cover.
 */
function wrapWidth(x: number, width: number, align: CoverTextAlign): number {
  const margin = ((1 - COVER_WRAP_SHARE) / 2) * width;
  const toRight = width - margin - x;
  const toLeft = x - margin;
  const room = align === "left" ? toRight : align === "right" ? toLeft : 2 * Math.min(toLeft, toRight);
  return Math.min(COVER_WRAP_SHARE * width, room);
}

function blockLeft(x: number, width: number, align: CoverTextAlign): number {
  if (align === "center") return x - width / 2;
  if (align === "right") return x - width;
  return x;
}

/**
 * The one geometry of a layer, for the renderer and the preview alike. `measure` gives widths in the
 * layer's font at the font size of this cover (`layer.size` × width).
 */
export function layoutCoverLayer(
  layer: CoverTextLayer,
  text: string,
  width: number,
  height: number,
  measure: MeasureText,
): CoverLayerLayout {
  const { x, y, fontSize } = layerPixelPosition(layer, width, height);
  const lineHeight = COVER_LINE_HEIGHT * fontSize;
  const wrapped = wrapCoverText(text, wrapWidth(x, width, layer.align), measure);
  const firstY = y - ((wrapped.length - 1) * lineHeight) / 2;
  const blockWidth = Math.max(0, ...wrapped.map((line) => line.width));
  const blockHeight = wrapped.length * lineHeight;
  const box = { left: blockLeft(x, blockWidth, layer.align), top: y - blockHeight / 2, width: blockWidth, height: blockHeight };
  return {
    fontSize,
    lineHeight,
    align: layer.align,
    lines: wrapped.map((line, index) => ({ text: line.text, x, y: firstY + index * lineHeight })),
    box,
    frames: coverFrameRects(box, layer.frame ?? "none", fontSize),
  };
}
