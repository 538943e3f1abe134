import { coverCropRect } from "./coverCrop";
import { COVER_IMAGE_RATIO, COVER_WIDTH, coverHeight } from "./coverRatio";
import { pickJpegImage } from "./pickJpegImage";

export { IMAGE_FILE_FILTERS, PICKED_IMAGE_JPEG_QUALITY } from "./pickJpegImage";

/**
 * Asks for a picture and returns it cut from its centre to the tallest cover proportion and scaled to
 * 1600 × 2560, as a JPEG data URL, so that a photo of any size adds one picture of that size to the
 * document. Null when the dialog is cancelled, the file cannot be read or decoded, or nothing can draw.
 */
export function pickCoverImage(): Promise<string | null> {
  return pickJpegImage((width, height) => ({
    width: COVER_WIDTH,
    height: coverHeight(COVER_IMAGE_RATIO),
    source: coverCropRect(width, height, COVER_IMAGE_RATIO),
  }));
}
