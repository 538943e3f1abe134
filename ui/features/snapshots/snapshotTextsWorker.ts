/// <reference lib="webworker" />
// Inflates snapshots and cuts them into their texts' records beside the page, several at once on several cores.
import { inflateSnapshotText } from "./snapshotCodec";
import type { SnapshotTextsRequest, SnapshotTextsResponse } from "./readSnapshotTexts";
import { snapshotTextRecords } from "./snapshotTextRecords";

self.onmessage = async ({ data: request }: MessageEvent<SnapshotTextsRequest>) => {
  let response: SnapshotTextsResponse;
  try {
    const payloadText = await inflateSnapshotText({ timestamp: "", contentHash: "", data: request.data });
    response = { texts: snapshotTextRecords(payloadText) };
  } catch (error) {
    response = { error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(response);
};
