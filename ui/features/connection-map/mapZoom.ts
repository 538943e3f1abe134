export const MIN_ZOOM = 0.4;
export const MAX_ZOOM = 2.5;
const ZOOM_STEP = 0.2;

/** The zoom one chip press away, within the bounds and free of floating-point residue. */
export function steppedZoom(zoom: number, direction: 1 | -1): number {
  const next = Math.round((zoom + direction * ZOOM_STEP) * 100) / 100;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, next));
}
