import { dialogService, fileService, type FileFilter } from "../../../host";
import { coverCropRect } from "./coverCrop";
import { COVER_IMAGE_RATIO, COVER_WIDTH, coverHeight } from "./coverRatio";
import { loadImageFromUrl } from "./loadImageFromUrl";

/** The one filter of a picture pick; its name is the same in both interface languages. */
export const IMAGE_FILE_FILTERS: FileFilter[] = [{ name: "Imagem", extensions: ["jpg", "jpeg", "png", "webp"] }];

/** JPEG quality of a picture picked for the document. */
export const PICKED_IMAGE_JPEG_QUALITY = 0.82;

/**
 * Asks for a picture and returns it cut from its centre to the tallest cover proportion and scaled to
 * 1600 × 2560, as a JPEG data URL, so that a photo of any size adds one picture of that size to the
 * document. Null when the dialog is cancelled, the file cannot be read or decoded, or nothing can draw.
 */
export async function pickCoverImage(): Promise<string | null> {
  const path = await dialogService.open({ filters: IMAGE_FILE_FILTERS });
  if (typeof path !== "string") return null;
  let address: string | undefined;
  try {
    address = URL.createObjectURL(new Blob([(await fileService.readBytes(path)) as BlobPart]));
    const image = await loadImageFromUrl(address);
    if (image === null) return null;
    const canvas = document.createElement("canvas");
    canvas.width = COVER_WIDTH;
    canvas.height = coverHeight(COVER_IMAGE_RATIO);
    const context = canvas.getContext("2d");
    if (context === null) return null;
    const cut = coverCropRect(image.naturalWidth, image.naturalHeight, COVER_IMAGE_RATIO);
    context.drawImage(image, cut.x, cut.y, cut.width, cut.height, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL("image/jpeg", PICKED_IMAGE_JPEG_QUALITY);
  } catch {
    return null;
  } finally {
    if (address !== undefined) URL.revokeObjectURL(address);
  }
}
