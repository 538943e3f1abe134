import { askFreshWorker } from "../../../frame/askFreshWorker";
import { saveBookJob, writeBookJob, type BookJob } from "./BookJob";
import { inParts, type BookWorkerAnswer, type BookWorkerRequest } from "./bookWorkerMessages";

async function askBookWorker<Answer>(whole: BookWorkerRequest): Promise<Answer | null> {
  const { lead, request } = await inParts(whole);
  const start = () => new Worker(new URL("./bookWorker.ts", import.meta.url), { type: "module" });
  return askFreshWorker<Answer>(start, request, [], lead);
}

/** The bytes of a book job, written in a worker where one can run, else on the page. */
export async function writeBook(job: BookJob): Promise<Uint8Array<ArrayBuffer>> {
  return (await askBookWorker<Uint8Array<ArrayBuffer>>({ job })) ?? writeBookJob(job);
}

/**
 * Makes the job's file and writes it to `path` (`saveBookJob`), in a worker where one can run, else on the
 * page. Rejects with the host's error text as `saveBookJob` does.
 */
export async function saveBook(job: BookJob, path: string): Promise<void> {
  const answer = await askBookWorker<BookWorkerAnswer>({ job, path });
  if (answer === null) return saveBookJob(job, path);
  if ("refused" in answer) throw answer.refused;
}
