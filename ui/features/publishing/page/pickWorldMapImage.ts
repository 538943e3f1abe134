import { dialogService, fileService } from "../../../host";
import { IMAGE_FILE_FILTERS, loadImageFromUrl, PICKED_IMAGE_JPEG_QUALITY } from "../cover";

/** The widest a stored world-map picture may be, in pixels. */
export const WORLD_MAP_MAX_WIDTH = 1600;

/**
 * Asks for a picture and returns it as a JPEG data URL, reduced to at most 1600 pixels wide and never
 * enlarged; null when the dialog is cancelled, the file cannot be read or decoded, or nothing can draw.
 */
export async function pickWorldMapImage(): Promise<string | null> {
  const path = await dialogService.open({ filters: IMAGE_FILE_FILTERS });
  if (typeof path !== "string") return null;
  let address: string | undefined;
  try {
    address = URL.createObjectURL(new Blob([(await fileService.readBytes(path)) as BlobPart]));
    const image = await loadImageFromUrl(address);
    if (image === null) return null;
    const scale = Math.min(1, WORLD_MAP_MAX_WIDTH / image.naturalWidth);
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(image.naturalWidth * scale);
    canvas.height = Math.round(image.naturalHeight * scale);
    const context = canvas.getContext("2d");
    if (context === null) return null;
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL("image/jpeg", PICKED_IMAGE_JPEG_QUALITY);
  } catch {
    return null;
  } finally {
    if (address !== undefined) URL.revokeObjectURL(address);
  }
}
