import { vi } from "vitest";

/** How a stand-in snapshot worker goes: it answers, it cannot start, it fails, or it lacks the native stream. */
export type SnapshotWorkerGoes = "answers" | "cannot start" | "fails" | "lacks the native stream";

/**
 * Stands in for `Worker` in tests: each worker started runs the snapshot worker's module afresh, messages cloned
 * both ways, and goes as `go` says. `failMidText` makes the worker that takes the next text fail once its first
 * part is in; `holdAnswers` keeps the answers from the page until the function it returns is called. `counts`
 * holds the workers started and terminated, and the answers that were no null.
 */
export function standInSnapshotWorker(go: SnapshotWorkerGoes = "answers") {
  const counts = { started: 0, answered: 0, terminated: 0 };
  let failingMidText = false;
  let running: ModuleWorker | null = null;
  let held: (() => void)[] | null = null;
  vi.spyOn(self, "postMessage").mockImplementation((answer) => {
    if (answer !== null) counts.answered++;
    const data = structuredClone(answer);
    const to = running;
    const deliver = () => to?.take(data);
    if (held === null) queueMicrotask(deliver);
    else held.push(deliver);
  });
  class ModuleWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: ((event: { preventDefault(): void }) => void) | null = null;
    onmessageerror = null;
    private ended = false;
    private partsOfText = 0;
    private readonly inWorker: Promise<(event: MessageEvent) => unknown>;
    constructor() {
      counts.started++;
      if (go === "cannot start") throw new Error("refused by the policy");
      running = this;
      // One that fails takes no message: its module is not run, so that it cannot stand in for a later one's.
      this.inWorker =
        go === "fails"
          ? new Promise(() => {})
          : (async () => {
              const native = globalThis.CompressionStream;
              if (go === "lacks the native stream") vi.stubGlobal("CompressionStream", undefined);
              vi.resetModules();
              await import("./snapshotDataWorker");
              vi.stubGlobal("CompressionStream", native);
              return self.onmessage!;
            })();
    }
    postMessage(message: { bytes?: unknown }) {
      if (this.ended) return;
      const part = message.bytes !== undefined;
      this.partsOfText = part ? this.partsOfText + 1 : 0;
      if (go === "fails" || (failingMidText && this.partsOfText === 2)) {
        failingMidText = false;
        return queueMicrotask(() => this.onerror?.({ preventDefault() {} }));
      }
      const data = structuredClone(message);
      void this.inWorker.then((inWorker) => inWorker.call(self, new MessageEvent("message", { data })));
    }
    take(data: unknown) {
      if (!this.ended) this.onmessage?.({ data });
    }
    terminate() {
      counts.terminated++;
      this.ended = true;
    }
  }
  vi.stubGlobal("Worker", ModuleWorker);
  const holdAnswers = () => {
    held = [];
    return () => {
      const answers = held ?? [];
      held = null;
      for (const deliver of answers) deliver();
    };
  };
  return { counts, failMidText: () => (failingMidText = true), holdAnswers };
}
