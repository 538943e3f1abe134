import { fontStack } from "../model/bodyFonts";
import type { CoverTextLayer } from "./CoverDesign";

const DEFAULT_FONT = "Lora";
const DEFAULT_WEIGHT = 600;

/** The CSS font of a layer set in `fontSize` pixels; the renderer and the preview both use it. */
export function coverLayerFont(layer: CoverTextLayer, fontSize: number): string {
  return `${layer.weight ?? DEFAULT_WEIGHT} ${fontSize}px ${fontStack(layer.font ?? DEFAULT_FONT)}`;
}

// The faces every cover may need, and one request per distinct face of the layers painted.
const ALWAYS_LOADED = ['600 96px "Lora"', '400 48px "Lora"'];

/**
 * Waits until the faces of the layers are loaded, so that neither a measure nor a drawing falls back to
 * another font while they can be had. A face that cannot be loaded ends its wait like a loaded one.
 */
export async function loadCoverFonts(layers: readonly CoverTextLayer[]): Promise<void> {
  if (typeof document === "undefined" || document.fonts === undefined) return;
  const wanted = new Set([...ALWAYS_LOADED, ...layers.map((layer) => coverLayerFont(layer, 48))]);
  await Promise.all([...wanted].map((font) => document.fonts.load(font).catch(() => [])));
}
