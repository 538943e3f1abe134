import { cutText } from "../../frame/cutText";
import { SHOWN_NAME_LENGTH } from "../../frame/shownName";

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

/**
 * A chapter box's label and width: the title when it fits, else shortened by whole characters with "…". The
 * most characters that fit are found by halving, among the first of a long title only, so that a title of
 * megabytes is measured a few times, not once per character.
 */
export function fitChapterLabel(title: string): { label: string; w: number } {
  if (title.length <= SHOWN_NAME_LENGTH) {
    const width = textWidth(title);
    if (width + PADDING <= MAX_WIDTH) return { label: title, w: Math.max(MIN_WIDTH, width + PADDING) };
  }
  const characters = Array.from(cutText(title, SHOWN_NAME_LENGTH));
  const start = (count: number) => characters.slice(0, count).join("");
  const fits = (count: number) => textWidth(`${start(count)}…`) + PADDING <= MAX_WIDTH;
  // At least one character stays, fitting or not.
  let most = 1;
  let fewestTooMany = title.length > SHOWN_NAME_LENGTH ? characters.length + 1 : characters.length;
  while (fewestTooMany - most > 1) {
    const count = Math.floor((most + fewestTooMany) / 2);
    if (fits(count)) most = count;
    else fewestTooMany = count;
  }
  return { label: `${start(most).trimEnd()}…`, w: MAX_WIDTH };
}
