/// <reference lib="webworker" />
// Hashes and compresses a version snapshot's payload text beside the page, so that a save's deflate of the
// megabytes of a long universe never holds the window. The text's pieces arrive first, in parts, then the
// request; it answers `hashedText` of the joined text, or null without the native zlib stream the page's own
// deflate uses: the bytes must not depend on where they were written.
import { hashedText, type PayloadPart, type SnapshotDataRequest } from "./snapshotDataMessages";

let pieces: string[] = [];

self.onmessage = ({ data }: MessageEvent<PayloadPart | SnapshotDataRequest>) => {
  if ("pieces" in data) {
    for (const piece of data.pieces) pieces.push(piece);
    return;
  }
  const text = pieces.join("");
  pieces = [];
  if (typeof CompressionStream === "undefined") {
    self.postMessage(null);
    return;
  }
  hashedText(text, data.lastHash).then(
    (answer) => self.postMessage(answer),
    () => self.postMessage(null),
  );
};
