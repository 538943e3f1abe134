import { dialogService, fileService, type FileFilter } from "../../../host";
import { loadImageFromUrl } from "./loadImageFromUrl";

/** The one filter of a picture pick; its name is the same in both interface languages. */
export const IMAGE_FILE_FILTERS: FileFilter[] = [{ name: "Imagem", extensions: ["jpg", "jpeg", "png", "webp"] }];

/** JPEG quality of a picture picked for the document. */
export const PICKED_IMAGE_JPEG_QUALITY = 0.82;

/** Where a picked picture goes: the canvas size and the part of the picture drawn onto all of it. */
export interface PictureFrame {
  width: number;
  height: number;
  source: { x: number; y: number; width: number; height: number };
}

/**
 * Asks for a picture and returns the part `frame` chooses, drawn at the frame's size, as a JPEG data URL.
 * Null when the dialog is cancelled, the file cannot be read or decoded, or nothing can draw.
 */
export async function pickJpegImage(frame: (width: number, height: number) => PictureFrame): Promise<string | null> {
  const path = await dialogService.open({ filters: IMAGE_FILE_FILTERS });
  if (typeof path !== "string") return null;
  let address: string | undefined;
  try {
    address = URL.createObjectURL(new Blob([(await fileService.readBytes(path)) as BlobPart]));
    const image = await loadImageFromUrl(address);
    if (image === null) return null;
    const { width, height, source } = frame(image.naturalWidth, image.naturalHeight);
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    if (context === null) return null;
    context.drawImage(image, source.x, source.y, source.width, source.height, 0, 0, width, height);
    return canvas.toDataURL("image/jpeg", PICKED_IMAGE_JPEG_QUALITY);
  } catch {
    return null;
  } finally {
    if (address !== undefined) URL.revokeObjectURL(address);
  }
}
