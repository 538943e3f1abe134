/**
 * A stand-in for `Worker` in tests: every worker started answers each message with `answer` of it, a moment
 * later; `asked` lists the messages in the order posted.
 */
export function answeringWorker(answer: (request: unknown) => unknown) {
  const asked: unknown[] = [];
  class AnsweringWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror = null;
    onmessageerror = null;
    postMessage(request: unknown) {
      asked.push(request);
      queueMicrotask(() => this.onmessage?.({ data: answer(request) }));
    }
    terminate() {}
  }
  return { Worker: AnsweringWorker, asked };
}
