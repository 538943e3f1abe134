import { askFreshWorker } from "../../../frame/askFreshWorker";
import { tellWorkLeftItsWorker } from "../../../frame/inFreshWorkerOrHere";
import { saveBookJob, writeBookJob, type BookJob } from "./BookJob";
import { inParts, type BookWorkerAnswer, type BookWorkerRequest } from "./bookWorkerMessages";

const WRITTEN_ON_THE_PAGE = "Livro escrito na página, sem worker: a página pode parar enquanto isso.";

// Null when no worker could do the job, which then runs on the page: said once on the console.
async function askBookWorker<Answer>(whole: BookWorkerRequest): Promise<Answer | null> {
  const { lead, request } = await inParts(whole);
  const start = () => new Worker(new URL("./bookWorker.ts", import.meta.url), { type: "module" });
  const answer = await askFreshWorker<Answer>(start, request, [], lead);
  if (answer === null) tellWorkLeftItsWorker(WRITTEN_ON_THE_PAGE);
  return answer;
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
