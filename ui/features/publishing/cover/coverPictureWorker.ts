/// <reference lib="webworker" />
// Decodes the cover's picture, paints and encodes the cover beside the page, so that a photo of many megabytes
// never holds it. Answers the PNG's bytes, or null when it cannot paint here, so that the page paints it itself.
import type { BytesInBlobs } from "../../../frame/dataUrlBytesInBlobs";
import { rgbaPng } from "../../../frame/rgbaPng";
import { loadFontFacesHere } from "../../../frame/workerFontFaces";
import { drawCoverPicture, type CoverImage, type CoverWorkerRequest } from "./drawCoverPicture";

self.onmessage = async ({ data: request }: MessageEvent<CoverWorkerRequest>) => {
  let png: ArrayBuffer | null = null;
  try {
    if (typeof OffscreenCanvas !== "undefined" && typeof createImageBitmap === "function") {
      const [image] = await Promise.all([
        request.picture === null ? null : decodedImage(request.picture),
        loadFontFacesHere(request.fonts),
      ]);
      const canvas = new OffscreenCanvas(request.width, request.height);
      const context = canvas.getContext("2d");
      if (context !== null) {
        drawCoverPicture(context, request, image);
        // Encoded here from the pixels: the web view's encoder would answer a Blob, whose bytes cross the page.
        const { data } = context.getImageData(0, 0, request.width, request.height);
        png = rgbaPng(data, request.width, request.height).buffer;
      }
    }
  } catch {
    png = null;
  }
  self.postMessage(png, png === null ? [] : [png]);
};

/**
 * The picture of its bytes' Blobs, joined into one Blob without copying them; null when it does not decode, as a
 * broken picture leaves the cover clear.
 */
async function decodedImage({ type, parts }: BytesInBlobs): Promise<CoverImage | null> {
  try {
    const bitmap = await createImageBitmap(new Blob(parts, { type }));
    return { source: bitmap, width: bitmap.width, height: bitmap.height };
  } catch {
    return null;
  }
}
