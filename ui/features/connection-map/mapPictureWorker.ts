/// <reference lib="webworker" />
// Lays out, draws and encodes the connection-map picture beside the page. Answers the PNG's bytes, or null
// when it cannot draw here, so that the page draws it itself.
import { loadFontFacesHere } from "../../frame/workerFontFaces";
import { drawConnectionMap, PICTURE_HEIGHT, PICTURE_WIDTH, type MapPictureRequest } from "./drawConnectionMap";

self.onmessage = async ({ data: request }: MessageEvent<MapPictureRequest>) => {
  let png: ArrayBuffer | null = null;
  try {
    if (typeof OffscreenCanvas !== "undefined") {
      await loadFontFacesHere(request.fonts);
      const canvas = new OffscreenCanvas(PICTURE_WIDTH, PICTURE_HEIGHT);
      const context = canvas.getContext("2d");
      if (context !== null) {
        drawConnectionMap(context, request);
        const blob = await canvas.convertToBlob({ type: "image/png" });
        if (blob.size > 0) png = await blob.arrayBuffer();
      }
    }
  } catch {
    png = null;
  }
  self.postMessage(png, png === null ? [] : [png]);
};
