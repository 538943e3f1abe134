import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fnv1aHex } from "./fnv1aHex";
import { encodeSnapshotDataNatively } from "./snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText } from "./snapshotPayload";
import { prepareVersionSnapshot, withVersionSnapshot } from "./withVersionSnapshot";

const writing = (words: string) => doc(paragraph(text(words)));

const firstSave = testUniverse({
  chapters: [testChapter("c2", writing("ção “aspas” 🐉 \"x\" \n")), testChapter("c1")],
  entities: [testEntity("e1", "A", { content: writing("Ñandú") }), testEntity("e2", "B")],
});
// One chapter longer than a part the text crosses to the worker in, and many short records besides.
const long = testUniverse({
  chapters: [testChapter("longo", writing("ção 🐉 ".repeat(250_000)))],
  entities: Array.from({ length: 3_000 }, (_, index) => testEntity(`e${index}`, `E${index}`, { content: writing(`nota ${index} é`) })),
});
const unchanged = withVersionSnapshot(firstSave);
const edited: Universe = { ...unchanged, chapters: [testChapter("c2", writing("outra ção"))] };

// The snapshot as the page has always written it: the payload text's hash, and its native deflate unless the hash is the last one's.
async function writtenOnThePage(universe: Universe) {
  const payloadText = snapshotPayloadText(buildSnapshotPayload(universe));
  const contentHash = fnv1aHex(payloadText);
  const prepared = { chapters: universe.chapters, entities: universe.entities, contentHash };
  if (universe.versionSnapshots?.at(-1)?.contentHash === contentHash) return prepared;
  return { ...prepared, data: await encodeSnapshotDataNatively(payloadText) };
}

// A worker running the snapshot worker's module afresh, messages cloned both ways; `go` says how it goes wrong, if at all.
function snapshotWorker(go: "answers" | "cannot start" | "fails" | "lacks the native stream") {
  const counts = { started: 0, answered: 0 };
  let started: ModuleWorker | null = null;
  vi.spyOn(self, "postMessage").mockImplementation((answer) => {
    if (answer !== null) counts.answered++;
    const data = structuredClone(answer);
    queueMicrotask(() => started?.onmessage?.({ data }));
  });
  class ModuleWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: ((event: { preventDefault(): void }) => void) | null = null;
    onmessageerror = null;
    private readonly inWorker: Promise<(event: MessageEvent) => unknown>;
    constructor() {
      counts.started++;
      if (go === "cannot start") throw new Error("refused by the policy");
      started = this;
      this.inWorker = (async () => {
        const native = globalThis.CompressionStream;
        if (go === "lacks the native stream") vi.stubGlobal("CompressionStream", undefined);
        vi.resetModules();
        await import("./snapshotDataWorker");
        vi.stubGlobal("CompressionStream", native);
        return self.onmessage!;
      })();
    }
    postMessage(message: unknown) {
      if (go === "fails") return queueMicrotask(() => this.onerror?.({ preventDefault() {} }));
      const data = structuredClone(message);
      void this.inWorker.then((inWorker) => inWorker.call(self, new MessageEvent("message", { data })));
    }
    terminate() {}
  }
  vi.stubGlobal("Worker", ModuleWorker);
  return counts;
}

beforeEach(() => vi.spyOn(console, "warn").mockImplementation(() => {}));
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe.each([
  ["a first snapshot, in characters of several bytes", firstSave],
  ["a long universe", long],
  ["texts that hash as the last snapshot's", unchanged],
  ["texts changed since the last snapshot", edited],
])("%s", (_name, universe) => {
  it.each(["answers", "cannot start", "fails", "lacks the native stream"] as const)(
    "is prepared as the page writes it when its worker %s",
    async (go) => {
      const counts = snapshotWorker(go);
      expect(await prepareVersionSnapshot(universe)).toStrictEqual(await writtenOnThePage(universe));
      expect(counts).toEqual({ started: 1, answered: go === "answers" ? 1 : 0 });
    },
  );
});
