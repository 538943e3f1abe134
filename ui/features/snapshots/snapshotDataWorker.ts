/// <reference lib="webworker" />
// Hashes and compresses a version snapshot's payload text beside the page, so that a save's deflate of the
// megabytes of a long universe never holds the window. A text's pieces arrive first, in parts, each hashed and
// deflated as it comes while the next crosses, then its request. The worker answers with the text's hash and,
// unless that is the last snapshot's, its data; or null without the native zlib stream the page's own deflate
// uses, as the bytes must not depend on where they were written. It is kept for the next text, so it lets go of
// this one's stream as it answers.
import { fnv1aHasher } from "./fnv1aHex";
import { nativeSnapshotDeflater } from "./snapshotCodec";
import type { HashedSnapshotData, PayloadPart, SnapshotDataRequest } from "./snapshotDataMessages";

const native = typeof CompressionStream !== "undefined";

function textInParts() {
  const hasher = fnv1aHasher();
  const deflater = nativeSnapshotDeflater();
  let deflated = Promise.resolve();
  return {
    add(text: string) {
      hasher.add(text);
      deflated = deflated.then(() => deflater.write(text));
    },
    async answer({ lastHash }: SnapshotDataRequest): Promise<HashedSnapshotData> {
      await deflated;
      const contentHash = hasher.hex();
      if (contentHash !== lastHash) return { contentHash, data: await deflater.finish() };
      deflater.abandon();
      return { contentHash };
    },
  };
}

let text: ReturnType<typeof textInParts> | null = null;

self.onmessage = ({ data }: MessageEvent<PayloadPart | SnapshotDataRequest>) => {
  if (!native) {
    if (!("pieces" in data)) self.postMessage(null);
    return;
  }
  if ("pieces" in data) {
    (text ??= textInParts()).add(data.pieces.join(""));
    return;
  }
  const answered = text ?? textInParts();
  text = null;
  answered.answer(data).then(
    (answer) => self.postMessage(answer),
    () => self.postMessage(null),
  );
};
