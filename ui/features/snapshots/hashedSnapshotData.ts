import { askFreshWorker } from "../../frame/askFreshWorker";
import { tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import { fnv1aHexInSteps } from "./fnv1aHex";
import { encodeSnapshotDataNatively } from "./snapshotCodec";
import { payloadParts, type HashedSnapshotData, type SnapshotDataRequest } from "./snapshotDataMessages";

const DONE_ON_THE_PAGE = "Instantâneo comprimido na página, sem worker: a página pode parar enquanto isso.";

/**
 * Hashes the payload text the pieces join into and, when it does not hash as `lastHash`, compresses it: in a
 * worker where one can run, the pieces crossing to it in parts, each in a task of its own; else on the page, in
 * steps. The same hash and bytes either way.
 */
export async function hashedSnapshotData(pieces: readonly string[], lastHash: string | undefined): Promise<HashedSnapshotData> {
  const start = () => new Worker(new URL("./snapshotDataWorker.ts", import.meta.url), { type: "module" });
  const request: SnapshotDataRequest = lastHash === undefined ? {} : { lastHash };
  const answer = await askFreshWorker<HashedSnapshotData>(start, request, [], payloadParts(pieces));
  if (answer !== null) return answer;
  tellWorkLeftItsWorker(DONE_ON_THE_PAGE);
  const text = pieces.join("");
  const contentHash = await fnv1aHexInSteps(text);
  return contentHash === lastHash ? { contentHash } : { contentHash, data: await encodeSnapshotDataNatively(text) };
}
