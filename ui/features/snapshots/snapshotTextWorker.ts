/// <reference lib="webworker" />
// Inflates snapshots and cuts one text's record out of them beside the page, several at once on several cores.
import { inflateSnapshotText } from "./snapshotCodec";
import type { SnapshotTextRequest, SnapshotTextResponse } from "./readSnapshotText";
import { snapshotTextRecord } from "./snapshotTextRecord";

self.onmessage = async ({ data: request }: MessageEvent<SnapshotTextRequest>) => {
  let response: SnapshotTextResponse;
  try {
    const payloadText = await inflateSnapshotText({ timestamp: "", contentHash: "", data: request.data });
    const cut = snapshotTextRecord(payloadText, request.target.list, request.target.id);
    response = cut === null ? { payloadText } : { json: cut?.json };
  } catch (error) {
    response = { error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(response);
};
