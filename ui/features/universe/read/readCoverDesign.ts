import type { Universe } from "../model";
import { finiteOrNone, isRecord, listOf, readOnce, textOrNone, withReadValues } from "./storedValues";
import type { CoverBackground, CoverDesign, CoverLayerId, CoverTextLayer } from "../CoverDesign";
import { DEFAULT_COVER_BACKGROUND, defaultCoverDesign, newCoverLayer } from "../defaultCoverDesign";

// A stored design read for the designer and the cover picture: a value of the wrong type reads as that of a new
// layer of the same role (`newCoverLayer`), an unreadable background as the default colour.

const LAYER_IDS: readonly unknown[] = ["title", "subtitle", "series", "author", "custom"];
const ALIGNS: readonly unknown[] = ["left", "center", "right"];
const FRAMES: readonly unknown[] = ["none", "thin", "double"];

const oneOfOrNone = <Value>(allowed: readonly unknown[], value: unknown) =>
  allowed.includes(value) ? (value as Value) : undefined;
const flagOrNone = (value: unknown) => (typeof value === "boolean" ? value : undefined);

function readBackground(value: unknown): CoverBackground {
  if (isRecord(value) && value.kind === "color" && typeof value.color === "string") return value as unknown as CoverBackground;
  if (isRecord(value) && value.kind === "image" && typeof value.dataUrl === "string") return value as unknown as CoverBackground;
  return { kind: "color", color: DEFAULT_COVER_BACKGROUND };
}

function readLayer(value: unknown): CoverTextLayer | undefined {
  if (!isRecord(value) || !LAYER_IDS.includes(value.id)) return undefined;
  const fresh = newCoverLayer(value.id as CoverLayerId);
  return withReadValues<CoverTextLayer>(value, {
    text: textOrNone(value.text),
    x: finiteOrNone(value.x) ?? fresh.x,
    y: finiteOrNone(value.y) ?? fresh.y,
    align: oneOfOrNone(ALIGNS, value.align) ?? fresh.align,
    size: finiteOrNone(value.size) ?? fresh.size,
    color: textOrNone(value.color) ?? fresh.color,
    visible: flagOrNone(value.visible) ?? fresh.visible,
    unlinked: flagOrNone(value.unlinked),
    font: textOrNone(value.font),
    weight: finiteOrNone(value.weight),
    frame: oneOfOrNone(FRAMES, value.frame),
  });
}

const readStoredDesign = readOnce((stored) =>
  withReadValues<CoverDesign>(stored, {
    ratio: finiteOrNone(stored.ratio),
    background: readBackground(stored.background),
    texts: listOf(stored.texts, readLayer),
  }),
);

/** The stored cover design as the designer expects it, or undefined when it is no record. */
export function readCoverDesign(value: unknown): CoverDesign | undefined {
  return isRecord(value) ? readStoredDesign(value) : undefined;
}

/** The stored design as read, or a new default one while the universe has none it can read. */
export function getCoverDesign(universe: Pick<Universe, "cover">): CoverDesign {
  return readCoverDesign(universe.cover) ?? defaultCoverDesign();
}
