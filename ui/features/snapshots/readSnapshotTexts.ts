import { inflateSnapshotText, SnapshotDecodeError } from "./snapshotCodec";
import { snapshotTextRecords, type SnapshotTexts } from "./snapshotTextRecords";
import type { VersionSnapshot } from "./VersionSnapshot";

export interface SnapshotTextsRequest {
  data: string;
}

/** A worker's answer: the snapshot's texts, or why it could not be read. */
export type SnapshotTextsResponse = { texts: SnapshotTexts } | { error: string };

const MAX_WORKERS = 4;
// A worker keeps the heap it filled while inflating: idle this long, the readers end, and the next read
// starts them again.
const IDLE_BEFORE_ENDING_MS = 2_000;
let workers: Worker[] | null = null;
let ending: ReturnType<typeof setTimeout> | null = null;
let workersFailed = false;
const idleWorkers: Worker[] = [];
const waitingForWorker: Array<(worker: Worker) => void> = [];

/**
 * Inflates a snapshot and cuts it into its texts' records, failing as `decodeSnapshot` does. Reads run in
 * workers, a few at once, so the page neither waits on one core nor freezes; where workers cannot start, they
 * run one at a time here.
 */
export async function readSnapshotTexts(snapshot: VersionSnapshot): Promise<SnapshotTexts> {
  const { data } = snapshot;
  if (typeof data !== "string" || !startWorkers()) return readHere(snapshot);
  const worker = await idleWorker();
  let response: SnapshotTextsResponse | null;
  try {
    response = await ask(worker, { data });
  } finally {
    releaseWorker(worker);
  }
  if (response === null) return readHere(snapshot);
  if ("error" in response) throw new SnapshotDecodeError(response.error);
  return response.texts;
}

let readingHere: Promise<unknown> = Promise.resolve();

function readHere(snapshot: VersionSnapshot): Promise<SnapshotTexts> {
  const asCalled = { ...snapshot };
  const read = readingHere.then(async () => snapshotTextRecords(await inflateSnapshotText(asCalled)));
  readingHere = read.catch(() => undefined);
  return read;
}

function startWorkers(): boolean {
  if (ending !== null) clearTimeout(ending);
  ending = null;
  if (workers !== null || workersFailed) return !workersFailed;
  if (typeof Worker === "undefined") {
    workersFailed = true;
    return false;
  }
  const count = Math.max(1, Math.min(MAX_WORKERS, (navigator.hardwareConcurrency || 2) - 1));
  try {
    workers = Array.from(
      { length: count },
      () => new Worker(new URL("./snapshotTextsWorker.ts", import.meta.url), { type: "module" }),
    );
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
  if (waiting !== undefined) return waiting(worker);
  idleWorkers.push(worker);
  if (idleWorkers.length === workers?.length) ending = setTimeout(endWorkers, IDLE_BEFORE_ENDING_MS);
}

function endWorkers() {
  ending = null;
  for (const worker of workers ?? []) worker.terminate();
  workers = null;
  idleWorkers.length = 0;
}

/** The worker's answer, or null when the worker cannot run (a policy or a crash), after which reads stay here. */
function ask(worker: Worker, request: SnapshotTextsRequest): Promise<SnapshotTextsResponse | null> {
  return new Promise((resolve) => {
    worker.onmessage = (event: MessageEvent<SnapshotTextsResponse>) => resolve(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      workersFailed = true;
      resolve(null);
    };
    worker.postMessage(request);
  });
}
