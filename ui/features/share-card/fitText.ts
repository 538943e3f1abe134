import { wrapCardLines } from "./wrapCardLines";

const LINE_HEIGHT = 1.34;

export interface FittedText {
  size: number;
  lines: string[];
  lineHeight: number;
}

/** The part of a 2D context that sets fonts and measures text. */
export type FontContext = Pick<CanvasRenderingContext2D, "font" | "measureText">;

/**
 * The largest size from `max` down to `min` in steps of 2 at which the wrapped text fits `maxHeight`, with
 * the context's font left at that size; when none fits, `min` with all its lines (the caller clips). A size
 * is given up as soon as its lines pass what fits, without wrapping the rest of the text.
 */
export function fitText(
  context: FontContext,
  text: string,
  fontForSize: (size: number) => string,
  maxWidth: number,
  maxHeight: number,
  sizes: { min: number; max: number },
): FittedText {
  for (let size = sizes.max; size >= sizes.min; size -= 2) {
    const linesThatFit = Math.floor(maxHeight / (LINE_HEIGHT * size));
    const fitted = wrapAt(context, text, fontForSize, maxWidth, size, linesThatFit + 1);
    if (fitted.lines.length * fitted.lineHeight <= maxHeight) return fitted;
  }
  return wrapAt(context, text, fontForSize, maxWidth, sizes.min);
}

function wrapAt(
  context: FontContext,
  text: string,
  fontForSize: (size: number) => string,
  maxWidth: number,
  size: number,
  maxLines = Infinity,
): FittedText {
  context.font = fontForSize(size);
  return { size, lines: wrapCardLines(context, text, maxWidth, maxLines), lineHeight: LINE_HEIGHT * size };
}
