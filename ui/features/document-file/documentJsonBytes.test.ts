import { afterEach, describe, expect, it, vi } from "vitest";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { documentJsonBytes, STEP_MS, type JsonLayout } from "./documentJsonBytes";

// When the writer gave the page back, on the clock `performance.now()` reads.
const yields = vi.hoisted(() => ({ at: [] as number[] }));
vi.mock("../../frame/nextTask", async (importOriginal) => {
  const { nextTask } = await importOriginal<typeof import("../../frame/nextTask")>();
  return {
    nextTask: () => {
      yields.at.push(performance.now());
      return nextTask();
    },
  };
});

afterEach(() => vi.restoreAllMocks());

const decoded = async (value: unknown, layout: JsonLayout) => new Blob([...(await documentJsonBytes(value, layout))]).text();
const stringified = (value: unknown, layout: JsonLayout) =>
  layout === "indented" ? JSON.stringify(value, null, 2) : JSON.stringify(value);

const paragraph = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text }] }],
});
const RICH = testUniverse({
  name: 'Atlas "1"\n\\ ç 🌊 \u2028',
  description: undefined,
  entities: [testEntity("e1", "Ana", { aliases: ["A\tna"], customFields: [{ label: "idade", value: "30", private: true }] })],
  chapters: [testChapter("c1", paragraph("linha\nnova"), { reviewed: true }), testChapter("c2")],
  tags: [],
  writingStats: { dailyWords: {}, lastKnownTotal: 0 },
  versionSnapshots: [{ timestamp: "t", contentHash: "h", data: "eJw=" }],
});

const LAYOUTS: JsonLayout[] = ["indented", "compact"];
const VALUES: [string, unknown][] = [
  ["a document file", { schemaVersion: 1, appVersion: "1.9.0", universe: RICH }],
  ["an autosave file", { schemaVersion: 1, universe: RICH }],
  ["empty objects and lists at every depth", { a: {}, b: [], universe: { c: [{}, []], d: {} } }],
  [
    "holes that JSON leaves out or writes as null",
    { a: undefined, b: () => 1, universe: { list: [undefined, 2], x: undefined } },
  ],
  ["values that are not objects", { universe: { list: [1, "dois", null, true, -0.5], n: 3, s: "três" } }],
  ["a list where the universe should be", { universe: [{ id: 1 }, [2, [3]]] }],
  ["a bare value", "só um texto"],
];

describe("documentJsonBytes", () => {
  for (const layout of LAYOUTS) {
    for (const [name, value] of VALUES) {
      it(`writes ${name} ${layout} exactly as JSON.stringify does`, async () => {
        expect(await decoded(value, layout)).toBe(stringified(value, layout));
      });
    }
  }

  it("reuses the text of records written before and writes again only the records that were replaced", async () => {
    let dataReads = 0;
    const snapshot = {
      timestamp: "t",
      contentHash: "h",
      get data() {
        dataReads += 1;
        return "eJw=";
      },
    };
    const before = { schemaVersion: 1, universe: { ...RICH, versionSnapshots: [snapshot] } };
    const edited = testChapter("c2", paragraph("editado"));
    const after = { ...before, universe: { ...before.universe, chapters: [RICH.chapters[0], edited] } };
    for (const layout of LAYOUTS) {
      dataReads = 0;
      expect(await decoded(before, layout)).toBe(stringified(before, layout));
      expect(await decoded(after, layout)).toBe(stringified(after, layout));
      expect(await decoded(after, layout)).toBe(stringified(after, layout));
      // JSON.stringify reads it once per call above; the writer only the first time.
      expect(dataReads).toBe(3 + 1);
    }
  });

  it("writes the same record at another depth with that depth's indentation", async () => {
    const record = { id: "r", list: [1, { deep: true }] };
    const value = { universe: { list: [record], record } };
    expect(await decoded(value, "indented")).toBe(stringified(value, "indented"));
  });

  it("never holds the page longer than a step and the record that ends it", async () => {
    // A fake clock that only writing a record moves: each takes RECORD_MS.
    const RECORD_MS = 7;
    let clock = 1_000;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    const slowRecord = (index: number) => ({ id: `r${index}`, cost: { toJSON: () => (clock += RECORD_MS) } });
    const value = { schemaVersion: 1, universe: { chapters: Array.from({ length: 60 }, (_, index) => slowRecord(index)) } };
    yields.at = [];
    const start = clock;
    await documentJsonBytes(value, "indented");
    const marks = [start, ...yields.at, clock];
    const steps = marks.slice(1).map((at, index) => at - marks[index]);
    expect(clock - start).toBe(60 * RECORD_MS);
    expect(Math.max(...steps)).toBeLessThanOrEqual(STEP_MS + RECORD_MS);
  });

  it("lets the page take other tasks while a large document is written", async () => {
    const chapters = Array.from({ length: 100 }, (_, index) =>
      testChapter(`c${index}`, paragraph("palavra ".repeat(10_000 + index))),
    );
    const value = { schemaVersion: 1, universe: testUniverse({ chapters }) };
    let otherTasks = 0;
    const counting = setInterval(() => (otherTasks += 1), 0);
    try {
      await documentJsonBytes(value, "indented");
    } finally {
      clearInterval(counting);
    }
    expect(otherTasks).toBeGreaterThan(0);
  });
});
