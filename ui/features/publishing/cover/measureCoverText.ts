import type { MeasureText } from "./wrapCoverText";

// Used where no canvas can measure (tests without one): a rough average advance of a serif face.
const FALLBACK_ADVANCE_EM = 0.5;

// Typing into a free text measures every prefix; past this many kept widths they are dropped.
const MAX_KEPT_WIDTHS = 2000;

let context: CanvasRenderingContext2D | null | undefined;
const widths = new Map<string, number>();
function measuringContext(): CanvasRenderingContext2D | null {
  if (context === undefined) context = document.createElement("canvas").getContext("2d");
  return context;
}

/** Drops the kept widths: a face that has arrived changes what was measured in its fallback. */
export function forgetMeasuredWidths(): void {
  widths.clear();
}

/**
 * Measures texts in a CSS font the way the cover renderer does, on a canvas of its own; widths are kept,
 * since a drag re-lays out the same texts on every move.
 */
export function measureCoverText(font: string, fontSize: number): MeasureText {
  const canvasContext = measuringContext();
  return (text) => {
    const key = `${font}\n${text}`;
    let width = widths.get(key);
    if (width === undefined) {
      if (canvasContext === null) {
        width = text.length * fontSize * FALLBACK_ADVANCE_EM;
      } else {
        canvasContext.font = font;
        width = canvasContext.measureText(text).width;
      }
      if (widths.size >= MAX_KEPT_WIDTHS) widths.clear();
      widths.set(key, width);
    }
    return width;
  };
}
