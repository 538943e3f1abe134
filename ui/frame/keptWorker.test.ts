import { afterEach, describe, expect, it, vi } from "vitest";
import { keptWorker } from "./keptWorker";

afterEach(() => vi.unstubAllGlobals());

type Outcome = { data: unknown } | "error" | "messageerror";

// Workers that answer when the test says: `asked` holds each worker's messages, in the order posted.
function heldWorkers() {
  const workers: HeldWorker[] = [];
  class HeldWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: ((event: { preventDefault(): void }) => void) | null = null;
    onmessageerror: (() => void) | null = null;
    asked: unknown[] = [];
    terminated = false;
    constructor() {
      workers.push(this);
    }
    postMessage(message: unknown) {
      this.asked.push(message);
    }
    terminate() {
      this.terminated = true;
    }
    goes(outcome: Outcome) {
      if (outcome === "error") this.onerror?.({ preventDefault() {} });
      else if (outcome === "messageerror") this.onmessageerror?.();
      else this.onmessage?.(outcome);
    }
  }
  vi.stubGlobal("Worker", HeldWorker);
  const worker = keptWorker<unknown>(() => new Worker("held"));
  // The request is posted after the lead messages, each a task apart.
  const asked = async (index: number, request: unknown) => vi.waitFor(() => expect(workers[index]?.asked.at(-1)).toBe(request));
  return { worker, workers, asked };
}

describe("a kept worker", () => {
  it("answers each request in turn from the one worker it started, the lead messages first", async () => {
    const { worker, workers, asked } = heldWorkers();
    for (const request of ["first", "second"]) {
      const answer = worker.ask(request, [], ["a", "b"]);
      await asked(0, request);
      workers[0].goes({ data: `${request} answered` });
      expect(await answer).toBe(`${request} answered`);
    }
    expect(workers).toHaveLength(1);
    expect(workers[0]).toMatchObject({ asked: ["a", "b", "first", "a", "b", "second"], terminated: false });
  });

  it.each<[string, Outcome]>([
    ["fails", "error"],
    ["sends what cannot be read", "messageerror"],
    ["answers null", { data: null }],
  ])("is ended when it %s, and the next request starts another", async (_, outcome) => {
    const { worker, workers, asked } = heldWorkers();
    const answer = worker.ask("first", [], ["a"]);
    await asked(0, "first");
    workers[0].goes(outcome);
    expect(await answer).toBeNull();
    expect(workers[0].terminated).toBe(true);
    const next = worker.ask("second");
    await asked(1, "second");
    workers[1].goes({ data: "answered" });
    expect(await next).toBe("answered");
  });

  it("stops posting the lead messages to a worker that failed on one of them", async () => {
    const { worker, workers } = heldWorkers();
    const answer = worker.ask("request", [], ["a", "b", "c"]);
    workers[0].goes("error");
    expect(await answer).toBeNull();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(workers[0].asked).toEqual(["a"]);
  });

  it("leaves a request made while it is on another to a worker of its own, ended once it answered", async () => {
    const { worker, workers, asked } = heldWorkers();
    const first = worker.ask("first");
    const second = worker.ask("second");
    await asked(1, "second");
    workers[1].goes({ data: "second answered" });
    expect(await second).toBe("second answered");
    expect(workers.map(({ terminated }) => terminated)).toEqual([false, true]);
    workers[0].goes({ data: "first answered" });
    expect(await first).toBe("first answered");
    const third = worker.ask("third");
    await asked(0, "third");
    expect(workers).toHaveLength(2);
    workers[0].goes({ data: "third answered" });
    expect(await third).toBe("third answered");
  });

  it("is ended at once when idle, and once it answered when on a request, which still gets its answer", async () => {
    const { worker, workers, asked } = heldWorkers();
    const answer = worker.ask("first");
    await asked(0, "first");
    worker.end();
    expect(workers[0].terminated).toBe(false);
    workers[0].goes({ data: "answered" });
    expect(await answer).toBe("answered");
    expect(workers[0].terminated).toBe(true);

    const next = worker.ask("second");
    await asked(1, "second");
    workers[1].goes({ data: "answered again" });
    await next;
    worker.end();
    expect(workers.map(({ terminated }) => terminated)).toEqual([true, true]);
  });
});
