import type { Universe } from "../../universe";
import type { CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";

/** The layers that can follow the book metadata. */
export const LINKABLE_LAYER_IDS: readonly CoverLayerId[] = ["title", "author", "series", "subtitle"];

export function isLinkableLayer(id: CoverLayerId): boolean {
  return LINKABLE_LAYER_IDS.includes(id);
}

const SERIES_JOINER = " · ";

/** The series name and the volume number, each left out when missing or blank. */
function seriesLine(universe: Universe): string {
  const series = universe.metadata?.series?.trim() ?? "";
  const volume = universe.metadata?.seriesIndex;
  return [series, volume === undefined ? "" : String(volume)].filter((part) => part !== "").join(SERIES_JOINER);
}

/** The text the layer shows: its own when unlinked or free, else the metadata it follows, read afresh. */
export function coverTextValue(layer: CoverTextLayer, universe: Universe): string {
  if (layer.unlinked === true) return layer.text ?? "";
  switch (layer.id) {
    case "title":
      return universe.name;
    case "author":
      return universe.metadata?.author ?? "";
    case "subtitle":
      return universe.metadata?.subtitle ?? "";
    case "series":
      return seriesLine(universe);
    default:
      return layer.text ?? "";
  }
}

/** The layers, in painting order, that are visible and whose text is not blank. */
export function visibleCoverLayers(design: CoverDesign, universe: Universe): CoverTextLayer[] {
  return design.texts.filter((layer) => layer.visible && coverTextValue(layer, universe).trim() !== "");
}
