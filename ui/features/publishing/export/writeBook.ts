import { askFreshWorker } from "../../../frame/askFreshWorker";
import { tellWorkLeftItsWorker } from "../../../frame/inFreshWorkerOrHere";
import { saveBookJob, type BookJob } from "./BookJob";
import { inParts, type BookWorkerAnswer } from "./bookWorkerMessages";

const WRITTEN_ON_THE_PAGE = "Livro escrito na página, sem worker: a página pode parar enquanto isso.";

/**
 * Makes the job's file and writes it to `path` (`saveBookJob`), in a worker where one can run, else on the
 * page, which is then said once on the console. Rejects with the host's error text as `saveBookJob` does.
 */
export async function saveBook(job: BookJob, path: string): Promise<void> {
  const { lead, request } = await inParts({ job, path });
  const start = () => new Worker(new URL("./bookWorker.ts", import.meta.url), { type: "module" });
  const answer = await askFreshWorker<BookWorkerAnswer>(start, request, [], lead);
  if (answer === null) {
    tellWorkLeftItsWorker(WRITTEN_ON_THE_PAGE);
    return saveBookJob(job, path);
  }
  if ("refused" in answer) throw answer.refused;
}
