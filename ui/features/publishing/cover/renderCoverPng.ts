import { inFreshWorkerOrHere } from "../../../frame/inFreshWorkerOrHere";
import { pageFontFaces } from "../../../frame/workerFontFaces";
import type { Universe } from "../../universe";
import { loadCoverFonts } from "./coverFonts";
import { COVER_WIDTH, coverHeight, coverRatio } from "./coverRatio";
import { coverTextValue, visibleCoverLayers } from "./coverTextValue";
import { getCoverDesign } from "./readCoverDesign";
import { dataUrlBytesInBlobs } from "../../../frame/dataUrlBytesInBlobs";
import { drawCoverPicture, type CoverPictureRequest, type CoverWorkerRequest } from "./drawCoverPicture";
import { loadImageFromUrl } from "./loadImageFromUrl";

// The families of the page's own faces; any other font of a layer is one the system has, in a worker too.
const PAGE_FAMILIES = ["Lora", "Public Sans"];
const PAINTED_ON_THE_PAGE = "Capa desenhada na página, sem worker: a página pode parar enquanto isso.";

/**
 * The universe's cover as a PNG 1600 pixels wide at its proportion: the bytes in file order (typed, since a
 * list of megabytes of numbers would take seconds to make), or null when it cannot be drawn or encoded. It works on the universe given, so later edits do not reach this cover.
 * The picture is decoded, painted and encoded in a worker where one can.
 */
export async function renderCoverPng(universe: Universe): Promise<Uint8Array | null> {
  try {
    const design = getCoverDesign(universe);
    const ratio = coverRatio(design);
    const request: CoverPictureRequest = {
      width: COVER_WIDTH,
      height: coverHeight(ratio),
      ratio,
      background: design.background,
      layers: visibleCoverLayers(design, universe).map((layer) => ({ layer, text: coverTextValue(layer, universe) })),
      fonts: pageFontFaces(PAGE_FAMILIES),
    };
    const png = await inFreshWorkerOrHere<ArrayBuffer | null>(
      () => new Worker(new URL("./coverPictureWorker.ts", import.meta.url), { type: "module" }),
      await workerRequest(request),
      () => paintedHere(request),
      PAINTED_ON_THE_PAGE,
    );
    return png === null ? null : new Uint8Array(png);
  } catch {
    return null;
  }
}

// A photo's data URL of many megabytes would be copied to the worker in one go: its bytes go as Blobs made in
// turns.
async function workerRequest(request: CoverPictureRequest): Promise<CoverWorkerRequest> {
  const { background } = request;
  if (background.kind !== "image") return { ...request, picture: null };
  return { ...request, background: { ...background, dataUrl: "" }, picture: await dataUrlBytesInBlobs(background.dataUrl) };
}

async function paintedHere(request: CoverPictureRequest): Promise<ArrayBuffer | null> {
  await loadCoverFonts(request.layers.map(({ layer }) => layer));
  const canvas = document.createElement("canvas");
  canvas.width = request.width;
  canvas.height = request.height;
  const context = canvas.getContext("2d");
  if (context === null) return null;
  const picture = request.background.kind === "image" ? await loadImageFromUrl(request.background.dataUrl) : null;
  const image = picture === null ? null : { source: picture, width: picture.naturalWidth, height: picture.naturalHeight };
  drawCoverPicture(context, request, image);
  const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  return png === null ? null : png.arrayBuffer();
}
