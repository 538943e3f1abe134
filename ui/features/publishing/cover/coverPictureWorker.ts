/// <reference lib="webworker" />
// Decodes the cover's picture, paints and encodes the cover beside the page, so that a photo of many megabytes
// never holds it. Answers the PNG's bytes, or null when it cannot paint here, so that the page paints it itself.
import { textOfBlobs } from "../../../frame/textInBlobs";
import { loadFontFacesHere } from "../../../frame/workerFontFaces";
import { drawCoverPicture, type CoverImage, type CoverWorkerRequest } from "./drawCoverPicture";

self.onmessage = async ({ data: request }: MessageEvent<CoverWorkerRequest>) => {
  let png: ArrayBuffer | null = null;
  try {
    if (typeof OffscreenCanvas !== "undefined" && typeof createImageBitmap === "function") {
      const [image] = await Promise.all([
        request.picture === null ? null : textOfBlobs(request.picture).then(decodedImage),
        loadFontFacesHere(request.fonts),
      ]);
      const canvas = new OffscreenCanvas(request.width, request.height);
      const context = canvas.getContext("2d");
      if (context !== null) {
        drawCoverPicture(context, request, image);
        const blob = await canvas.convertToBlob({ type: "image/png" });
        if (blob.size > 0) png = await blob.arrayBuffer();
      }
    }
  } catch {
    png = null;
  }
  self.postMessage(png, png === null ? [] : [png]);
};

/** The picture of a Base64 data URL; null when it does not decode, as a broken picture leaves the cover clear. */
async function decodedImage(dataUrl: string): Promise<CoverImage | null> {
  try {
    const comma = dataUrl.indexOf(",");
    const type = dataUrl.slice("data:".length, comma).split(";")[0];
    const bytes = Uint8Array.from(atob(dataUrl.slice(comma + 1)), (character) => character.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type }));
    return { source: bitmap, width: bitmap.width, height: bitmap.height };
  } catch {
    return null;
  }
}
