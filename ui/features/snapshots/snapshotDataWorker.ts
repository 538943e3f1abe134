/// <reference lib="webworker" />
// Hashes and compresses a version snapshot's payload text beside the page, so that a save's deflate of the
// megabytes of a long universe never holds the window. A worker takes one text: its pieces arrive first, in
// parts, each hashed and deflated as it comes while the next crosses, then the request. It answers with the
// text's hash and, unless that is the last snapshot's, its data; or null without the native zlib stream the
// page's own deflate uses, as the bytes must not depend on where they were written.
import { fnv1aHasher } from "./fnv1aHex";
import { nativeSnapshotDeflater } from "./snapshotCodec";
import type { HashedSnapshotData, PayloadPart, SnapshotDataRequest } from "./snapshotDataMessages";

const hasher = fnv1aHasher();
const deflater = typeof CompressionStream === "undefined" ? null : nativeSnapshotDeflater();
let deflated = Promise.resolve();

self.onmessage = ({ data }: MessageEvent<PayloadPart | SnapshotDataRequest>) => {
  if ("pieces" in data) {
    const text = data.pieces.join("");
    hasher.add(text);
    deflated = deflated.then(() => deflater?.write(text));
    return;
  }
  if (deflater === null) {
    self.postMessage(null);
    return;
  }
  const contentHash = hasher.hex();
  deflated
    .then(async (): Promise<HashedSnapshotData> => (contentHash === data.lastHash ? { contentHash } : { contentHash, data: await deflater.finish() }))
    .then(
      (answer) => self.postMessage(answer),
      () => self.postMessage(null),
    );
};
