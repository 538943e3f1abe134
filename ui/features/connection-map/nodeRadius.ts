import type { MapMode } from "./mapSpace";

const FOCUS_RADIUS = 40;

/** The radius of an entity disc: larger for entities mentioned more, largest for the focus entity. */
export function nodeRadius(mentions: number, mode: MapMode, isFocus: boolean): number {
  if (isFocus) return FOCUS_RADIUS;
  const growth = 2.4 * Math.sqrt(mentions);
  return mode === "focus" ? 18 + Math.min(14, growth) : 7 + Math.min(12, growth);
}
