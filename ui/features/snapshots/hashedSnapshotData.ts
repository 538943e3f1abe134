import { keptWorker } from "../../frame/keptWorker";
import { tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import { fnv1aHexInSteps } from "./fnv1aHex";
import { encodeSnapshotDataNatively } from "./snapshotCodec";
import { payloadParts, type HashedSnapshotData, type SnapshotDataRequest } from "./snapshotDataMessages";

const DONE_ON_THE_PAGE = "Instantâneo comprimido na página, sem worker: a página pode parar enquanto isso.";

// A fresh worker's start, cold heap and cold code cost a save more than its deflate on the page: one is kept
// between the saves of a document.
const snapshotDataWorker = keptWorker<HashedSnapshotData>(
  () => new Worker(new URL("./snapshotDataWorker.ts", import.meta.url), { type: "module" }),
);

/** Starts the snapshot worker ahead of the open document's first save, unless one is kept. */
export function startSnapshotDataWorker(): void {
  snapshotDataWorker.start();
}

/**
 * Ends the snapshot worker kept for the open document's saves, once it has answered the text it may be on; the
 * next snapshot starts another.
 */
export function endSnapshotDataWorker(): void {
  snapshotDataWorker.end();
}

/**
 * Hashes the payload text the pieces join into and, when it does not hash as `lastHash`, compresses it: in the
 * kept worker where one can run, the pieces crossing to it in parts, each in a task of its own; else on the page,
 * in steps. The same hash and bytes either way.
 */
export async function hashedSnapshotData(pieces: readonly string[], lastHash: string | undefined): Promise<HashedSnapshotData> {
  const request: SnapshotDataRequest = lastHash === undefined ? {} : { lastHash };
  const answer = await snapshotDataWorker.ask(request, [], payloadParts(pieces));
  if (answer !== null) return answer;
  tellWorkLeftItsWorker(DONE_ON_THE_PAGE);
  const text = pieces.join("");
  const contentHash = await fnv1aHexInSteps(text);
  return contentHash === lastHash ? { contentHash } : { contentHash, data: await encodeSnapshotDataNatively(text) };
}
