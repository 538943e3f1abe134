import { pickJpegImage } from "../cover/pickJpegImage";

/** The widest a stored world-map picture may be, in pixels. */
export const WORLD_MAP_MAX_WIDTH = 1600;

/**
 * Asks for a picture and returns it whole as a JPEG data URL, reduced to at most 1600 pixels wide and never
 * enlarged; null when the dialog is cancelled, the file cannot be read or decoded, or nothing can draw.
 */
export function pickWorldMapImage(): Promise<string | null> {
  return pickJpegImage((width, height) => {
    const scale = Math.min(1, WORLD_MAP_MAX_WIDTH / width);
    return {
      width: Math.round(width * scale),
      height: Math.round(height * scale),
      source: { x: 0, y: 0, width, height },
    };
  });
}
