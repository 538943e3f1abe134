import type { CoverDesign } from "./CoverDesign";
import { DEFAULT_COVER_RATIO } from "./defaultCoverDesign";

export { DEFAULT_COVER_RATIO };

/** Width in pixels of the rendered cover and of a picked background picture. */
export const COVER_WIDTH = 1600;

/** The proportion to which a picked background picture is cut: the tallest one offered. */
export const COVER_IMAGE_RATIO = 1.6;

export type CoverRatioKey = "screen" | "print" | "store";

/** The proportions the designer offers, in this order, with the keys of their labels. */
export const COVER_RATIOS: readonly { ratio: number; key: CoverRatioKey }[] = [
  { ratio: 1.33, key: "screen" },
  { ratio: 1.5, key: "print" },
  { ratio: 1.6, key: "store" },
];

/** The design's proportion, or the default one when the design or its ratio is absent. */
export function coverRatio(design?: CoverDesign | null): number {
  return design?.ratio ?? DEFAULT_COVER_RATIO;
}

/** The rendered cover's height in pixels for a proportion; always even (2128, 2400, 2560). */
export function coverHeight(ratio: number): number {
  return Math.round((COVER_WIDTH * ratio) / 2) * 2;
}
