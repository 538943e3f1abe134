const LABEL_FONT = '600 9.5px "Public Sans", "Segoe UI", system-ui, sans-serif';
const PADDING = 18;
const MIN_WIDTH = 56;
const MAX_WIDTH = 168;
const FALLBACK_CHARACTER_WIDTH = 5.2;

let measuringContext: CanvasRenderingContext2D | null | undefined;

function textWidth(text: string): number {
  if (measuringContext === undefined) measuringContext = createMeasuringContext();
  if (measuringContext === null) return Array.from(text).length * FALLBACK_CHARACTER_WIDTH;
  return measuringContext.measureText(text).width;
}

function createMeasuringContext(): CanvasRenderingContext2D | null {
  try {
    const context = document.createElement("canvas").getContext("2d");
    if (context !== null) context.font = LABEL_FONT;
    return context;
  } catch {
    return null;
  }
}

/** A chapter box's label and width: the title when it fits, else shortened by whole characters with "…". */
export function fitChapterLabel(title: string): { label: string; w: number } {
  const width = textWidth(title);
  if (width + PADDING <= MAX_WIDTH) return { label: title, w: Math.max(MIN_WIDTH, width + PADDING) };
  const characters = Array.from(title);
  while (characters.length > 1) {
    characters.pop();
    if (textWidth(`${characters.join("")}…`) + PADDING <= MAX_WIDTH) break;
  }
  return { label: `${characters.join("").trimEnd()}…`, w: MAX_WIDTH };
}
