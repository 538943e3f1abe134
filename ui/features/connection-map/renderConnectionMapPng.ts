import { inFreshWorkerOrHere } from "../../frame/inFreshWorkerOrHere";
import { pageFontFaces } from "../../frame/workerFontFaces";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import type { Universe } from "../universe/model";
import {
  drawConnectionMap,
  NAME_FAMILY,
  NAME_FONT,
  PICTURE_HEIGHT,
  PICTURE_WIDTH,
  type MapPictureRequest,
} from "./drawConnectionMap";
import { keptMapLayout, mapLayoutKey } from "./mapLayouts";

// The world mode with every line and no category hidden lays out the same web as the picture.
const PICTURE_LAYOUT_KEY = mapLayoutKey({ mode: "world", focusId: undefined, depth: 1, coMentions: true, hidden: new Set() });
const DRAWN_ON_THE_PAGE = "Imagem do mapa desenhada na página, sem worker: a página pode parar enquanto isso.";

/**
 * The universe's whole web as the world mode lays it out, as PNG bytes of 2000 × 1280 pixels (typed, as a list
 * of megabytes of numbers would take seconds to make); null when there
 * is no entity, no drawing surface, no encoded data, or anything fails on the way. Never rejects. The layout
 * the map page keeps for that universe is reused; the drawing and encoding run in a worker where one can.
 */
export async function renderConnectionMapPng(universe: Universe): Promise<Uint8Array | null> {
  try {
    const graph = buildConnectionGraph(universe);
    if (graph.nodes.length === 0) return null;
    const kept = keptMapLayout(universe, PICTURE_LAYOUT_KEY);
    const request: MapPictureRequest = {
      graph,
      colours: new Map(universe.categories.map((category) => [category.id, category.color])),
      nodes: kept?.kind === "web" ? kept.nodes : undefined,
      fonts: pageFontFaces([NAME_FAMILY]),
    };
    const png = await inFreshWorkerOrHere<ArrayBuffer | null>(
      () => new Worker(new URL("./mapPictureWorker.ts", import.meta.url), { type: "module" }),
      request,
      () => drawnHere(request),
      DRAWN_ON_THE_PAGE,
    );
    return png === null ? null : new Uint8Array(png);
  } catch {
    return null;
  }
}

async function drawnHere(request: MapPictureRequest): Promise<ArrayBuffer | null> {
  // Drawn in Public Sans once it has loaded; a face that cannot load leaves the fall-back one.
  await document.fonts.load(NAME_FONT).catch(() => undefined);
  const canvas = document.createElement("canvas");
  canvas.width = PICTURE_WIDTH;
  canvas.height = PICTURE_HEIGHT;
  const context = canvas.getContext("2d");
  if (context === null) return null;
  drawConnectionMap(context, request);
  const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  return png === null || png.size === 0 ? null : png.arrayBuffer();
}
