import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { answeringWorker } from "../../frame/testWorkers";
import type { VersionSnapshot } from "./VersionSnapshot";

const snapshot = (data: string): VersionSnapshot => ({ timestamp: "2025-03-01T10:00:00.000Z", contentHash: "00", data });

// The readers are kept by the module: each test starts from a fresh copy of it.
async function freshReader() {
  vi.resetModules();
  return (await import("./readSnapshotTexts")).readSnapshotTexts;
}

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("readSnapshotTexts", () => {
  it("ends its readers once they have all been idle a while, and starts them again for the next read", async () => {
    const workers = answeringWorker((request) => ({ texts: new Map([["chapters c1", (request as { data: string }).data]]) }));
    vi.stubGlobal("Worker", workers.Worker);
    const readSnapshotTexts = await freshReader();

    expect(await readSnapshotTexts(snapshot("first"))).toEqual(new Map([["chapters c1", "first"]]));
    const started = workers.counts.started;
    expect(started).toBeGreaterThan(0);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(await readSnapshotTexts(snapshot("second"))).toEqual(new Map([["chapters c1", "second"]]));
    await vi.advanceTimersByTimeAsync(1_900);
    expect(workers.counts).toEqual({ started, terminated: 0 });

    await vi.advanceTimersByTimeAsync(200);
    expect(workers.counts).toEqual({ started, terminated: started });

    expect(await readSnapshotTexts(snapshot("third"))).toEqual(new Map([["chapters c1", "third"]]));
    expect(workers.counts).toEqual({ started: 2 * started, terminated: started });
  });

  it("ends no reader while a read is still under way", async () => {
    let answerLater: (() => void) | null = null;
    class SlowWorker {
      onmessage: ((event: { data: unknown }) => void) | null = null;
      onerror = null;
      terminated = false;
      postMessage() {
        answerLater = () => this.onmessage?.({ data: { texts: new Map() } });
      }
      terminate() {
        this.terminated = true;
      }
    }
    const started: SlowWorker[] = [];
    vi.stubGlobal(
      "Worker",
      class extends SlowWorker {
        constructor() {
          super();
          started.push(this);
        }
      },
    );
    const readSnapshotTexts = await freshReader();

    const read = readSnapshotTexts(snapshot("long"));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(started.some((worker) => worker.terminated)).toBe(false);
    answerLater!();
    await read;
    await vi.advanceTimersByTimeAsync(2_000);
    expect(started.every((worker) => worker.terminated)).toBe(true);
  });
});
