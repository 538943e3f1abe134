import type { BytesInBlobs } from "../../../frame/dataUrlBytesInBlobs";
import type { WorkerFontFace } from "../../../frame/workerFontFaces";
import type { CoverBackground, CoverTextLayer } from "./CoverDesign";
import { coverLayerFont } from "./coverFonts";
import { coverVerticalCrop } from "./coverCrop";
import { layoutCoverLayer } from "./layoutCoverLayer";

/** Everything a cover is painted from, with each visible layer's text already read from the universe. */
export interface CoverPictureRequest {
  width: number;
  height: number;
  ratio: number;
  background: CoverBackground;
  layers: { layer: CoverTextLayer; text: string }[];
  fonts: WorkerFontFace[];
}

/**
 * A cover request as it goes to the cover worker: a background picture travels as its decoded bytes in Blobs
 * (`dataUrlBytesInBlobs`, which cross without a copy), null when there is none or it does not decode, and the
 * background's own data URL is left empty.
 */
export interface CoverWorkerRequest extends CoverPictureRequest {
  picture: BytesInBlobs | null;
}

/** A decoded background picture with its size in its own pixels. */
export interface CoverImage {
  source: CanvasImageSource;
  width: number;
  height: number;
}

type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/** Paints the cover onto a context of the request's size; without a decoded picture the background stays clear. */
export function drawCoverPicture(context: Context2D, request: CoverPictureRequest, image: CoverImage | null): void {
  const { background, width, height } = request;
  if (background.kind === "color") {
    context.fillStyle = background.color;
    context.fillRect(0, 0, width, height);
  } else if (image !== null) {
    const band = coverVerticalCrop(image.width, image.height, request.ratio);
    context.drawImage(image.source, band.x, band.y, band.width, band.height, 0, 0, width, height);
  }
  for (const { layer, text } of request.layers) {
    context.font = coverLayerFont(layer, layer.size * width);
    context.fillStyle = layer.color;
    context.strokeStyle = layer.color;
    context.textAlign = layer.align;
    context.textBaseline = "middle";
    const layout = layoutCoverLayer(layer, text, width, height, (line) => context.measureText(line).width);
    for (const line of layout.lines) context.fillText(line.text, line.x, line.y);
    for (const frame of layout.frames) {
      context.lineWidth = frame.lineWidth;
      context.strokeRect(frame.left, frame.top, frame.width, frame.height);
    }
  }
}
