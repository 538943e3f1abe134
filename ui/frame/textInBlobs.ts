import { nextTask } from "./nextTask";

// A slice that the page encodes, and a worker's read hands through the page, in a millisecond or two.
const SLICE_LENGTH = 1 << 20;

/**
 * The text as Blobs of its UTF-8 bytes, one slice each, made one per task. A Blob crosses to a worker without
 * being copied, where a text of many megabytes (a picture's data URL) would be copied in one go on the page.
 * A slice never ends between the two halves of a surrogate pair.
 */
export async function textInBlobs(text: string): Promise<Blob[]> {
  const slices: Blob[] = [];
  for (let start = 0; start < text.length; ) {
    let end = Math.min(start + SLICE_LENGTH, text.length);
    if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) end--;
    slices.push(new Blob([text.slice(start, end)]));
    start = end;
    await nextTask();
  }
  return slices;
}

/**
 * The text of `textInBlobs`, read one Blob after another: a worker's read of a Blob passes its bytes through the
 * page's thread, so one Blob of many megabytes read at once would hold the page for a tenth of a second.
 */
export async function textOfBlobs(slices: readonly Blob[]): Promise<string> {
  const texts: string[] = [];
  for (const slice of slices) texts.push(await slice.text());
  return texts.join("");
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
