/// <reference lib="webworker" />
// Compresses a version snapshot's payload text beside the page, so that a save's deflate of the megabytes of a long
// universe never holds the window. A text's UTF-8 bytes arrive first, in parts, each deflated as it comes while
// the next crosses, then its request. The worker answers with the text's data, or null without the native zlib
// stream the page's own deflate uses, as the bytes must not depend on where they were written. It is kept for the
// next text, so it lets go of this one's stream as it answers.
import { nativeSnapshotDeflater } from "./snapshotCodec";
import type { EncodedPayloadPart, SnapshotDataAnswer, SnapshotDataRequest } from "./snapshotDataMessages";

const native = typeof CompressionStream !== "undefined";

function textInParts() {
  const deflater = nativeSnapshotDeflater();
  let deflated = Promise.resolve();
  return {
    add(bytes: Uint8Array<ArrayBuffer>) {
      deflated = deflated.then(() => deflater.writeBytes(bytes));
    },
    async answer(): Promise<SnapshotDataAnswer> {
      await deflated;
      return { data: await deflater.finish() };
    },
  };
}

let text: ReturnType<typeof textInParts> | null = null;

self.onmessage = ({ data }: MessageEvent<EncodedPayloadPart | SnapshotDataRequest>) => {
  if (!native) {
    if (!("bytes" in data)) self.postMessage(null);
    return;
  }
  if ("bytes" in data) {
    (text ??= textInParts()).add(data.bytes);
    return;
  }
  const answered = text ?? textInParts();
  text = null;
  answered.answer().then(
    (answer) => self.postMessage(answer),
    () => self.postMessage(null),
  );
};
