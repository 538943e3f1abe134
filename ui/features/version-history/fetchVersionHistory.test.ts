import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fetchChapterHistory, fetchEntityHistory } from "./fetchVersionHistory";
import { readHistoryInBackground } from "./readHistoryInBackground";

// Once spoilt, a snapshot can no longer be inflated: a read that still needs to inflate one fails.
const decoding = vi.hoisted(() => ({ spoilt: false }));
vi.mock("../snapshots", async (importOriginal) => {
  const original = await importOriginal<typeof import("../snapshots")>();
  return {
    ...original,
    inflateSnapshotText: (snapshot: Parameters<typeof original.inflateSnapshotText>[0]) =>
      decoding.spoilt ? Promise.reject(new Error("a snapshot was inflated again")) : original.inflateSnapshotText(snapshot),
  };
});

const first = doc(paragraph(text("primeira")));
const second = doc(paragraph(text("segunda")));

beforeEach(() => {
  decoding.spoilt = false;
  vi.useFakeTimers({ now: new Date("2025-03-10T10:00:00.000Z"), toFake: ["Date"] });
  const store = universeStore.getState();
  store.setUniverse(
    testUniverse({ chapters: [testChapter("c1", first)], entities: [testEntity("e1", "Ana"), testEntity("e2", "Bia")] }),
    "/a.fabulano",
  );
  store.recordVersionSnapshot();
  vi.setSystemTime(new Date("2025-03-11T10:00:00.000Z"));
  store.updateChapter("c1", { content: second });
  store.updateEntity("e2", { content: first });
  store.recordVersionSnapshot();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("fetchVersionHistory", () => {
  it("reads one text out of every snapshot that holds it, in stored order", async () => {
    expect(await fetchChapterHistory("u1", "c1")).toEqual([
      { timestamp: "2025-03-10T10:00:00.000Z", content: first },
      { timestamp: "2025-03-11T10:00:00.000Z", content: second },
    ]);
    expect(await fetchEntityHistory("u1", "e2")).toEqual([{ timestamp: "2025-03-11T10:00:00.000Z", content: first }]);
  });

  it("finds nothing for an entity that never had a description, or for a universe no longer open", async () => {
    expect(await fetchEntityHistory("u1", "e1")).toEqual([]);
    expect(await fetchChapterHistory("another universe", "c1")).toEqual([]);
  });

  it("decodes nothing again when a history is read a second time, of the same text or another", async () => {
    const read = await fetchChapterHistory("u1", "c1");
    // Spoilt after the first read: the second does not decode them.
    decoding.spoilt = true;
    expect(await fetchChapterHistory("u1", "c1")).toEqual(read);
    expect(await fetchEntityHistory("u1", "e2")).toEqual([{ timestamp: "2025-03-11T10:00:00.000Z", content: first }]);
  });

  it("reads the snapshots in the background once the page is idle, so the first history decodes nothing", async () => {
    const idle: (() => void)[] = [];
    vi.stubGlobal("requestIdleCallback", (work: () => void) => idle.push(work));
    vi.stubGlobal("cancelIdleCallback", () => {});
    const stop = readHistoryInBackground();
    const store = universeStore.getState();
    store.updateChapter("c1", { content: doc(paragraph(text("terceira"))) });
    store.recordVersionSnapshot();
    // The idle time asked for after the last snapshot was taken; three snapshots are read at once.
    idle.at(-1)!();
    stop();
    // Spoilt once the background reads began: only a read that did not wait for the history to open gets them.
    decoding.spoilt = true;
    expect((await fetchChapterHistory("u1", "c1")).map((version) => version.content)).toEqual([
      first,
      second,
      doc(paragraph(text("terceira"))),
    ]);
  });

  it("gives the blocks that versions share as one object each, so that they are read and counted once", async () => {
    const store = universeStore.getState();
    const opening = paragraph(text("o começo de sempre"));
    store.updateChapter("c1", { content: doc(opening, paragraph(text("um fim"))) });
    store.recordVersionSnapshot();
    store.updateChapter("c1", { content: doc(opening, paragraph(text("outro fim"))) });
    store.recordVersionSnapshot();
    const [, , older, newer] = (await fetchChapterHistory("u1", "c1")).map((version) => version.content.content!);
    expect(newer[0]).toBe(older[0]);
    expect(newer[0]).toEqual(opening);
    expect(newer[1]).toEqual(paragraph(text("outro fim")));
  });

  it("parses the texts held in memory in steps, giving the page a task once a step has run long", async () => {
    await fetchEntityHistory("u1", "e2");
    // Each step seems to take 50 ms.
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 50));
    let read = false;
    const reading = fetchChapterHistory("u1", "c1").then((versions) => ((read = true), versions));
    for (let turn = 0; turn < 100; turn++) await null;
    expect(read).toBe(false);
    expect((await reading).map((version) => version.content)).toEqual([first, second]);
  });

  it("rejects when a snapshot cannot be decoded, naming it in one console warning for every visit", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const warning = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const universe = universeStore.getState().universe!;
    const [good, damaged] = universe.versionSnapshots!;
    universeStore.setState({ universe: { ...universe, versionSnapshots: [good, { ...damaged, data: "eJzL" }] } });
    await expect(fetchChapterHistory("u1", "c1")).rejects.toThrow();
    await expect(fetchChapterHistory("u1", "c1")).rejects.toThrow();
    expect(error).not.toHaveBeenCalled();
    expect(warning).toHaveBeenCalledTimes(1);
    expect(warning.mock.calls[0][0]).toContain("2025-03-11T10:00:00.000Z");
  });
});
