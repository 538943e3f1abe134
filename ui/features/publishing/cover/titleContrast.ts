import type { CoverDesign } from "./CoverDesign";
import { contrastRatio } from "./contrastRatio";

/** A title contrast of at least this passes. */
export const TITLE_CONTRAST_THRESHOLD = 3;

export type TitleContrast = "pass" | "fail" | "unknown";

/**
 * How well the title layer, shown or not, stands out from a colour background. Unknown without a title
 * layer, on a picture, or when a colour is not one the check reads.
 */
export function titleContrast(design: CoverDesign): TitleContrast {
  const title = design.texts.find((layer) => layer.id === "title");
  if (title === undefined || design.background.kind !== "color") return "unknown";
  const ratio = contrastRatio(title.color, design.background.color);
  if (ratio === null) return "unknown";
  return ratio >= TITLE_CONTRAST_THRESHOLD ? "pass" : "fail";
}
