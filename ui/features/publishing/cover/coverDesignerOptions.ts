import type { CoverLayerId } from "./CoverDesign";
import { DEFAULT_COVER_BACKGROUND } from "./defaultCoverDesign";

/** Width in pixels of the editable preview. */
export const COVER_STAGE_WIDTH = 300;

/** Width in pixels of the reader-list thumbnail. */
export const COVER_THUMBNAIL_WIDTH = 86;

export const TEXT_SWATCHES = ["#fdf8ef", "#e2d6b8", "#2b2620", "#c98a54"] as const;

export const BACKGROUND_SWATCHES = [DEFAULT_COVER_BACKGROUND, "#2b2620", "#e2d6b8"] as const;

/** The order in which ids are offered for a new layer. */
export const COVER_LAYER_ORDER: readonly CoverLayerId[] = ["title", "subtitle", "series", "author", "custom"];
