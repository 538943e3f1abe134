import type { CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";

/** The design with the keys of the patch replaced on the layer `id`; other layers stay shared. */
export function withCoverLayer(design: CoverDesign, id: CoverLayerId, patch: Partial<CoverTextLayer>): CoverDesign {
  return { ...design, texts: design.texts.map((layer) => (layer.id === id ? { ...layer, ...patch } : layer)) };
}
