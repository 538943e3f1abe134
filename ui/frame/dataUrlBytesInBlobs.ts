import { nextTask } from "./nextTask";

// Base64 characters decoded per task: a multiple of four, so that every slice decodes alone, in a few
// milliseconds.
const SLICE_CHARACTERS = 1 << 20;

/** A data URL's decoded bytes as Blobs of less than a megabyte each, in order, with the URL's media type. */
export interface BytesInBlobs {
  type: string;
  parts: Blob[];
}

/**
 * The bytes of a Base64 data URL (a picture's), decoded on the page one slice per task into Blobs of their own;
 * null when it is no Base64 data URL or does not decode. A Blob made on the page crosses to a worker without a
 * copy, and a worker's Blob made of these reaches the web view's store without its bytes being sent again,
 * where a worker's Blob of many megabytes of bytes would cross the page's thread in one go.
 */
export async function dataUrlBytesInBlobs(dataUrl: string): Promise<BytesInBlobs | null> {
  const comma = dataUrl.indexOf(",");
  const [media, ...parameters] = dataUrl.slice("data:".length, Math.max(comma, 0)).split(";");
  if (!dataUrl.startsWith("data:") || comma < 0 || !parameters.includes("base64")) return null;
  const parts: Blob[] = [];
  try {
    for (let start = comma + 1; start < dataUrl.length; start += SLICE_CHARACTERS) {
      parts.push(new Blob([decodedBase64(dataUrl.slice(start, start + SLICE_CHARACTERS))]));
      await nextTask();
    }
  } catch {
    return null;
  }
  return { type: media, parts };
}

function decodedBase64(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index++) bytes[index] = binary.charCodeAt(index);
  return bytes;
}
