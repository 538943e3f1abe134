import { DEFAULT_COVER_RATIO } from "./coverRatio";

/** A rectangle of a source picture, in its own pixels. */
export interface SourceRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The largest centred rectangle of a w × h picture whose height is `ratio` times its width. */
export function coverCropRect(w: number, h: number, ratio = DEFAULT_COVER_RATIO): SourceRect {
  if (w / h > 1 / ratio) {
    const width = h / ratio;
    return { x: (w - width) / 2, y: 0, width, height: h };
  }
  const height = w * ratio;
  return { x: 0, y: (h - height) / 2, width: w, height };
}

/**
 * The full-width, vertically centred band of a w × h picture that fills a cover of `ratio`. A picture
 * flatter than the cover keeps its whole height (and is stretched when drawn); picked pictures are cut to
 * the tallest proportion, so for them the band only ever leaves rows out.
 */
export function coverVerticalCrop(w: number, h: number, ratio: number): SourceRect {
  const height = Math.min(h, w * ratio);
  return { x: 0, y: (h - height) / 2, width: w, height };
}
