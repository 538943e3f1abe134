import { askFreshWorker } from "./askFreshWorker";

const told = new Set<string>();

/**
 * Says `notice` on the console, once for the page's life: work meant for a worker runs on the page's own
 * thread instead, where it can hold the page, and nothing else would tell.
 */
export function tellWorkLeftItsWorker(notice: string): void {
  if (told.has(notice)) return;
  told.add(notice);
  console.warn(notice);
}

/**
 * What a worker started for it answers to `request`; where no worker can start, it fails, or it answers
 * null (it cannot do the work there), what `here` does on the page's thread, told once with `notice`.
 * `start` must call `new Worker(new URL(…), …)` itself, so that the bundler finds the worker's module.
 */
export async function inFreshWorkerOrHere<Answer>(
  start: () => Worker,
  request: unknown,
  here: () => Answer | Promise<Answer>,
  notice: string,
): Promise<Answer> {
  const answer = await askFreshWorker<Answer>(start, request);
  if (answer !== null) return answer;
  tellWorkLeftItsWorker(notice);
  return here();
}
