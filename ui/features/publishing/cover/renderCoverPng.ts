import type { Universe } from "../../universe";
import type { CoverDesign } from "./CoverDesign";
import { coverLayerFont, loadCoverFonts } from "./coverFonts";
import { coverVerticalCrop } from "./coverCrop";
import { COVER_WIDTH, coverHeight, coverRatio } from "./coverRatio";
import { coverTextValue, visibleCoverLayers } from "./coverTextValue";
import { getCoverDesign } from "./defaultCoverDesign";
import { layoutCoverLayer } from "./layoutCoverLayer";
import { loadImageFromUrl } from "./loadImageFromUrl";

/** Paints the design onto a canvas `width` × `height`; a picture that no longer decodes leaves it clear. */
async function drawCover(
  context: CanvasRenderingContext2D,
  design: CoverDesign,
  universe: Universe,
  width: number,
  height: number,
): Promise<void> {
  const { background } = design;
  if (background.kind === "color") {
    context.fillStyle = background.color;
    context.fillRect(0, 0, width, height);
  } else {
    const image = await loadImageFromUrl(background.dataUrl);
    if (image !== null) {
      const band = coverVerticalCrop(image.naturalWidth, image.naturalHeight, coverRatio(design));
      context.drawImage(image, band.x, band.y, band.width, band.height, 0, 0, width, height);
    }
  }
  for (const layer of visibleCoverLayers(design, universe)) {
    context.font = coverLayerFont(layer, layer.size * width);
    context.fillStyle = layer.color;
    context.strokeStyle = layer.color;
    context.textAlign = layer.align;
    context.textBaseline = "middle";
    const layout = layoutCoverLayer(layer, coverTextValue(layer, universe), width, height, (text) =>
      context.measureText(text).width,
    );
    for (const line of layout.lines) context.fillText(line.text, line.x, line.y);
    for (const frame of layout.frames) {
      context.lineWidth = frame.lineWidth;
      context.strokeRect(frame.left, frame.top, frame.width, frame.height);
    }
  }
}

function canvasToPngBytes(canvas: HTMLCanvasElement): Promise<Uint8Array | null> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (blob === null) resolve(null);
      else blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer)), reject);
    }, "image/png");
  });
}

/**
 * The universe's cover as a PNG 1600 pixels wide at its proportion: the bytes in file order, or null when
 * it cannot be drawn or encoded. It works on the universe given, so later edits do not reach this cover.
 */
export async function renderCoverPng(universe: Universe): Promise<number[] | null> {
  try {
    const design = getCoverDesign(universe);
    await loadCoverFonts(visibleCoverLayers(design, universe));
    const canvas = document.createElement("canvas");
    canvas.width = COVER_WIDTH;
    canvas.height = coverHeight(coverRatio(design));
    const context = canvas.getContext("2d");
    if (context === null) return null;
    await drawCover(context, design, universe, canvas.width, canvas.height);
    const bytes = await canvasToPngBytes(canvas);
    return bytes === null ? null : Array.from(bytes);
  } catch {
    return null;
  }
}
