import type { CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";

/** Cover height divided by cover width when a design gives none. */
export const DEFAULT_COVER_RATIO = 1.33;

/** The colour of the default design, also what a removed background picture falls back to. */
export const DEFAULT_COVER_BACKGROUND = "oklch(32% .04 60)";

/** Where a new layer of each role is placed vertically. */
export const DEFAULT_LAYER_Y: Readonly<Record<CoverLayerId, number>> = {
  title: 0.34,
  subtitle: 0.48,
  custom: 0.62,
  author: 0.82,
  series: 0.91,
};

/** A new layer of the role, centred at its default height, white and visible. */
export function newCoverLayer(id: CoverLayerId): CoverTextLayer {
  return {
    id,
    x: 0.5,
    y: DEFAULT_LAYER_Y[id],
    align: "center",
    size: id === "title" ? 0.09 : 0.03,
    color: "#ffffff",
    visible: true,
  };
}

/** A new default design: the title and the author from the metadata, and a hidden empty free text. */
export function defaultCoverDesign(): CoverDesign {
  return {
    ratio: DEFAULT_COVER_RATIO,
    background: { kind: "color", color: DEFAULT_COVER_BACKGROUND },
    texts: [
      newCoverLayer("title"),
      { ...newCoverLayer("author"), size: 0.035 },
      { id: "custom", text: "", x: 0.5, y: 0.62, align: "center", size: 0.03, color: "#ffffff", visible: false },
    ],
  };
}
