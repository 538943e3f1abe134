import { nextTask } from "./nextTask";

// A slice that the page encodes in a millisecond or two.
const SLICE_LENGTH = 1 << 20;

/**
 * The text as a Blob of its UTF-8 bytes, made one slice per task. A Blob crosses to a worker without being
 * copied, where a text of many megabytes (a picture's data URL) would be copied in one go on the page.
 */
export async function textBlobInTurns(text: string): Promise<Blob> {
  const slices: Blob[] = [];
  for (let start = 0; start < text.length; start += SLICE_LENGTH) {
    slices.push(new Blob([text.slice(start, start + SLICE_LENGTH)]));
    await nextTask();
  }
  return new Blob(slices);
}
