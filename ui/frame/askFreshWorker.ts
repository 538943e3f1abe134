import { keptWorker } from "./keptWorker";

/**
 * Sends one request to a worker started for it and resolves to the worker's answer, after which the worker
 * ends. Null when no worker can run it: the page has none, a policy refuses the script, or it fails.
 * `start` must call `new Worker(new URL(…), …)` itself, so that the bundler finds the worker's module.
 * The `lead` messages go first, each taken and posted in a task of its own: copying a large request to the worker in parts
 * that way never holds the page for long.
 */
export function askFreshWorker<Answer>(
  start: () => Worker,
  request: unknown,
  transfer: Transferable[] = [],
  lead: Iterable<unknown> = [],
): Promise<Answer | null> {
  const worker = keptWorker<Answer>(start);
  const answer = worker.ask(request, transfer, lead);
  worker.end();
  return answer;
}
