/**
 * Sends one request to a worker started for it and resolves to the worker's answer, after which the worker
 * ends. Null when no worker can run it: the page has none, a policy refuses the script, or it fails.
 * `start` must call `new Worker(new URL(…), …)` itself, so that the bundler finds the worker's module.
 */
export function askFreshWorker<Answer>(
  start: () => Worker,
  request: unknown,
  transfer: Transferable[] = [],
): Promise<Answer | null> {
  if (typeof Worker === "undefined") return Promise.resolve(null);
  let worker: Worker;
  try {
    worker = start();
  } catch {
    return Promise.resolve(null);
  }
  return new Promise((resolve) => {
    const finish = (answer: Answer | null) => {
      worker.terminate();
      resolve(answer);
    };
    worker.onmessage = (event: MessageEvent<Answer>) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finish(null);
    };
    worker.onmessageerror = () => finish(null);
    worker.postMessage(request, transfer);
  });
}
