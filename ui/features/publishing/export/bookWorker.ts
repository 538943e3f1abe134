/// <reference lib="webworker" />
// Writes a book beside the page, so that assembling a long book, encoding its request and carrying megabytes
// to and from the host never hold the window. The universe's chapters and entries arrive first, in parts, then
// the request, a job and a path: it has the host build the file and write it there, and answers `{ saved: true }`,
// or the host's refusal. It answers null when it cannot write the book, so that the page does it all itself (and
// reports a writer's failure as its own).
import { LocaleStore } from "../../../i18n/LocaleStore";
import { saveBookJob, writeBookJob } from "./BookJob";
import { partCollector, type BookWorkerAnswer, type BookWorkerRequest, type UniversePart } from "./bookWorkerMessages";

let collected = partCollector();

self.onmessage = ({ data }: MessageEvent<BookWorkerRequest | UniversePart>) => {
  if (!("job" in data)) {
    collected.take(data);
    return;
  }
  const parts = collected;
  collected = partCollector();
  void parts.whole(data).then(answer, () => self.postMessage(null));
};

async function answer({ job, path }: BookWorkerRequest): Promise<void> {
  let written: Uint8Array<ArrayBuffer>;
  try {
    LocaleStore.getState().setLocale(job.locale);
    written = writeBookJob(job);
  } catch {
    self.postMessage(null);
    return;
  }
  let saved: BookWorkerAnswer | null;
  try {
    await saveBookJob(job, path, written);
    saved = { saved: true };
  } catch (reason) {
    // The host's refusal is its error text; anything else the page meets again when it tries itself.
    saved = reason instanceof Error ? null : { refused: reason };
  }
  self.postMessage(saved);
}
