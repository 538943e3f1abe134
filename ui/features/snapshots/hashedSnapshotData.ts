import { keptWorker } from "../../frame/keptWorker";
import { tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import { fnv1aHasher, fnv1aHexInSteps } from "./fnv1aHex";
import { encodeSnapshotDataNatively } from "./snapshotCodec";
import {
  payloadParts,
  type EncodedPayloadPart,
  type HashedSnapshotData,
  type SnapshotDataAnswer,
  type SnapshotDataRequest,
} from "./snapshotDataMessages";

const DONE_ON_THE_PAGE = "Instantâneo comprimido na página, sem worker: a página pode parar enquanto isso.";

// A fresh worker's start, cold heap and cold code cost a save more than its deflate on the page: one is kept
// between the saves of a document.
const snapshotDataWorker = keptWorker<SnapshotDataAnswer>(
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

const encoder = new TextEncoder();

// The parts of the pieces as their UTF-8 bytes, each hashed as it is taken: the worker then only deflates, while
// the page, which waits for it, hashes and encodes the next part.
function* hashedParts(pieces: readonly string[], hasher: ReturnType<typeof fnv1aHasher>): Generator<EncodedPayloadPart> {
  for (const { pieces: run } of payloadParts(pieces)) {
    const text = run.join("");
    hasher.add(text);
    yield { bytes: encoder.encode(text) };
  }
}

/**
 * Hashes the payload text the pieces join into and, when it does not hash as `lastHash`, compresses it: in the
 * kept worker where one can run, the pieces crossing to it as bytes in parts, each in a task of its own; else on
 * the page, in steps. The same hash and bytes either way.
 */
export async function hashedSnapshotData(pieces: readonly string[], lastHash: string | undefined): Promise<HashedSnapshotData> {
  const hasher = fnv1aHasher();
  const request: SnapshotDataRequest = {};
  const answer = await snapshotDataWorker.ask(request, [], hashedParts(pieces, hasher));
  if (answer !== null) {
    const contentHash = hasher.hex();
    return contentHash === lastHash ? { contentHash } : { contentHash, data: answer.data };
  }
  tellWorkLeftItsWorker(DONE_ON_THE_PAGE);
  const text = pieces.join("");
  const contentHash = await fnv1aHexInSteps(text);
  return contentHash === lastHash ? { contentHash } : { contentHash, data: await encodeSnapshotDataNatively(text) };
}
