import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fnv1aHex } from "./fnv1aHex";
import { endSnapshotDataWorker } from "./hashedSnapshotData";
import { encodeSnapshotDataNatively } from "./snapshotCodec";
import { payloadParts } from "./snapshotDataMessages";
import { buildSnapshotPayload, snapshotPayloadPiecesInSteps, snapshotPayloadText } from "./snapshotPayload";
import { standInSnapshotWorker } from "./testSnapshotDataWorker";
import { prepareVersionSnapshot, withVersionSnapshot } from "./withVersionSnapshot";

const writing = (words: string) => doc(paragraph(text(words)));

const firstSave = testUniverse({
  chapters: [testChapter("c2", writing('ção “aspas” 🐉 "x" \n')), testChapter("c1")],
  entities: [testEntity("e1", "A", { content: writing("Ñandú") }), testEntity("e2", "B")],
});
// One chapter longer than a part the text crosses to the worker in, and many short records besides.
const long = testUniverse({
  chapters: [testChapter("longo", writing("ção 🐉 ".repeat(250_000)))],
  entities: Array.from({ length: 3_000 }, (_, index) =>
    testEntity(`e${index}`, `E${index}`, { content: writing(`nota ${index} é`) }),
  ),
});
// Chapters longer than a part in four-byte characters, one of them cut in the middle of a pair unless cut with care.
const dragons = testUniverse({
  chapters: [testChapter("d1", writing("🐉".repeat(600_000))), testChapter("d2", writing(`x${"🐉".repeat(600_000)}`))],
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

beforeEach(() => vi.spyOn(console, "warn").mockImplementation(() => {}));
afterEach(() => {
  endSnapshotDataWorker();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe.each([
  ["a first snapshot, in characters of several bytes", firstSave],
  ["a long universe", long],
  ["a universe of chapters longer than a part in four-byte characters", dragons],
  ["texts that hash as the last snapshot's", unchanged],
  ["texts changed since the last snapshot", edited],
])("%s", (_name, universe) => {
  it.each(["answers", "cannot start", "fails", "lacks the native stream"] as const)(
    "is prepared as the page writes it when its worker %s",
    async (go) => {
      const { counts } = standInSnapshotWorker(go);
      expect(await prepareVersionSnapshot(universe)).toStrictEqual(await writtenOnThePage(universe));
      expect(counts).toMatchObject({ started: 1, answered: go === "answers" ? 1 : 0 });
    },
  );
});

describe("the worker kept between snapshots", () => {
  it("writes each text it is given in turn as the page writes it", async () => {
    const { counts } = standInSnapshotWorker();
    for (const universe of [long, firstSave, unchanged, edited, long, unchanged]) {
      expect(await prepareVersionSnapshot(universe)).toStrictEqual(await writtenOnThePage(universe));
    }
    expect(counts).toEqual({ started: 1, answered: 6, terminated: 0 });
  });

  it("is ended when it fails in the middle of a text, which the page then writes; the next text starts another", async () => {
    const worker = standInSnapshotWorker();
    await prepareVersionSnapshot(firstSave);
    worker.failMidText();
    expect(await prepareVersionSnapshot(long)).toStrictEqual(await writtenOnThePage(long));
    expect(worker.counts).toEqual({ started: 1, answered: 1, terminated: 1 });
    expect(await prepareVersionSnapshot(edited)).toStrictEqual(await writtenOnThePage(edited));
    expect(worker.counts).toEqual({ started: 2, answered: 2, terminated: 1 });
  });
});

describe("the parts a payload text crosses to the worker in", () => {
  it.each([
    ["a universe of short texts", firstSave],
    ["a universe of many records", long],
    ["a universe of chapters longer than a part in four-byte characters", dragons],
  ])("join into the text of %s, each at most about a million units and none ending in half a pair", async (_, universe) => {
    const parts = [...payloadParts(await snapshotPayloadPiecesInSteps(buildSnapshotPayload(universe)))].map(({ pieces }) =>
      pieces.join(""),
    );
    expect(parts.join("")).toBe(snapshotPayloadText(buildSnapshotPayload(universe)));
    for (const part of parts) {
      expect(part.length).toBeLessThanOrEqual(2 ** 20 + 1);
      expect(part.at(-1)).not.toMatch(/[\uD800-\uDBFF]/u);
    }
  });
});
