import { nextTask } from "./nextTask";

/** A worker kept from one request to the next, until `end`. */
export interface KeptWorker<Answer> {
  /**
   * Resolves to the worker's answer to `request`, posted after the `lead` messages, each in a task of its own;
   * null when no worker can run it: the page has none, a policy refuses the script, it fails or answers null,
   * after which it is ended and the next request starts another. A request made while the kept worker is on
   * another goes to a worker started for it alone.
   */
  ask(request: unknown, transfer?: Transferable[], lead?: Iterable<unknown>): Promise<Answer | null>;
  /** Starts the worker ahead of its first request, unless one is kept. */
  start(): void;
  /** Ends the worker: at once when it is idle, else as soon as it has answered the request it is on. */
  end(): void;
}

/**
 * A worker kept between requests, started at the first: later requests skip its start and run code the earlier
 * ones compiled. `start` must call `new Worker(new URL(…), …)` itself, so that the bundler finds the worker's module.
 */
export function keptWorker<Answer>(start: () => Worker): KeptWorker<Answer> {
  let kept: Worker | null = null;
  let busy = false;

  const startKept = (): Worker | null => {
    if (kept !== null || typeof Worker === "undefined") return kept;
    try {
      kept = start();
    } catch {
      kept = null;
    }
    return kept;
  };

  const ask = (request: unknown, transfer: Transferable[] = [], lead: Iterable<unknown> = []): Promise<Answer | null> => {
    if (busy) {
      const alone = keptWorker<Answer>(start);
      const answer = alone.ask(request, transfer, lead);
      alone.end();
      return answer;
    }
    const worker = startKept();
    if (worker === null) return Promise.resolve(null);
    busy = true;
    return new Promise((resolve) => {
      let answered = false;
      const finish = (answer: Answer | null) => {
        if (answered) return;
        answered = true;
        if (kept === worker) {
          busy = false;
          if (answer === null) kept = null;
        }
        // A worker that failed, or whose keeping ended while it worked, ends with its request.
        if (kept !== worker) worker.terminate();
        resolve(answer);
      };
      worker.onmessage = (event: MessageEvent<Answer>) => finish(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        finish(null);
      };
      worker.onmessageerror = () => finish(null);
      void (async () => {
        for (const part of lead) {
          if (answered) return;
          worker.postMessage(part);
          await nextTask();
        }
        worker.postMessage(request, transfer);
      })().catch(() => finish(null));
    });
  };

  const end = () => {
    if (kept !== null && !busy) kept.terminate();
    kept = null;
    busy = false;
  };

  return { ask, start: () => void startKept(), end };
}
