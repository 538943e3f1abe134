/**
 * A stand-in for `Worker` in tests: every worker started answers each message with `answer` of it, a moment
 * later; `asked` lists the messages in the order posted, `counts` the workers started and terminated.
 */
export function answeringWorker(answer: (request: unknown) => unknown) {
  const asked: unknown[] = [];
  const counts = { started: 0, terminated: 0 };
  class AnsweringWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror = null;
    onmessageerror = null;
    constructor() {
      counts.started++;
    }
    postMessage(request: unknown) {
      asked.push(request);
      queueMicrotask(() => this.onmessage?.({ data: answer(request) }));
    }
    terminate() {
      counts.terminated++;
    }
  }
  return { Worker: AnsweringWorker, asked, counts };
}
