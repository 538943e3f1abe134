import { inflateSnapshotText, SnapshotDecodeError } from "./snapshotCodec";
import { parsedTextRecord, snapshotTextRecord } from "./snapshotTextRecord";
import type { SnapshotPayload, SnapshotText, VersionSnapshot } from "./VersionSnapshot";

/** The record of one text that a read takes out of a snapshot. */
export interface SnapshotTextTarget {
  list: keyof SnapshotPayload;
  id: string;
}

/** The target's record (undefined when the snapshot holds none), or the whole payload text when it could not be cut. */
export type SnapshotTextRead = { record: SnapshotText | undefined } | { payloadText: string };

export interface SnapshotTextRequest {
  data: string;
  target: SnapshotTextTarget;
}

/** A worker's answer: the record's JSON text (none when absent), the whole payload text, or why it failed. */
export type SnapshotTextResponse = { json: string | undefined } | { payloadText: string } | { error: string };

const MAX_WORKERS = 4;
let workers: Worker[] | null = null;
let workersFailed = false;
const idleWorkers: Worker[] = [];
const waitingForWorker: Array<(worker: Worker) => void> = [];

/**
 * Inflates a snapshot and cuts the target's record out of it, failing as `decodeSnapshot` does. Reads run in
 * workers, a few at once, so the page neither waits on one core nor freezes; where workers cannot start, they
 * run one at a time here.
 */
export async function readSnapshotText(snapshot: VersionSnapshot, target: SnapshotTextTarget): Promise<SnapshotTextRead> {
  if (typeof snapshot.data !== "string" || !startWorkers()) return readHere(snapshot, target);
  const worker = await idleWorker();
  let response: SnapshotTextResponse | null;
  try {
    response = await ask(worker, { data: snapshot.data, target });
  } finally {
    releaseWorker(worker);
  }
  if (response === null) return readHere(snapshot, target);
  if ("error" in response) throw new SnapshotDecodeError(response.error);
  if ("payloadText" in response) return response;
  if (response.json === undefined) return { record: undefined };
  const record = parsedTextRecord(response.json, target.id);
  if (record === null) throw new SnapshotDecodeError("registro do instantâneo ilegível");
  return { record };
}

let readingHere: Promise<unknown> = Promise.resolve();

function readHere(snapshot: VersionSnapshot, target: SnapshotTextTarget): Promise<SnapshotTextRead> {
  const read = readingHere.then(async (): Promise<SnapshotTextRead> => {
    const payloadText = await inflateSnapshotText(snapshot);
    const cut = snapshotTextRecord(payloadText, target.list, target.id);
    return cut === null ? { payloadText } : { record: cut?.record };
  });
  readingHere = read.catch(() => undefined);
  return read;
}

function startWorkers(): boolean {
  if (workers !== null || workersFailed) return !workersFailed;
  if (typeof Worker === "undefined") {
    workersFailed = true;
    return false;
  }
  const count = Math.max(1, Math.min(MAX_WORKERS, (navigator.hardwareConcurrency || 2) - 1));
  try {
    workers = Array.from({ length: count }, () => new Worker(new URL("./snapshotTextWorker.ts", import.meta.url), { type: "module" }));
  } catch {
    workersFailed = true;
    return false;
  }
  idleWorkers.push(...workers);
  return true;
}

function idleWorker(): Promise<Worker> {
  const worker = idleWorkers.pop();
  return worker !== undefined ? Promise.resolve(worker) : new Promise((resolve) => waitingForWorker.push(resolve));
}

function releaseWorker(worker: Worker) {
  const waiting = waitingForWorker.shift();
  if (waiting !== undefined) waiting(worker);
  else idleWorkers.push(worker);
}

/** The worker's answer, or null when the worker cannot run (a policy or a crash), after which reads stay here. */
function ask(worker: Worker, request: SnapshotTextRequest): Promise<SnapshotTextResponse | null> {
  return new Promise((resolve) => {
    worker.onmessage = (event: MessageEvent<SnapshotTextResponse>) => resolve(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      workersFailed = true;
      resolve(null);
    };
    worker.postMessage(request);
  });
}
