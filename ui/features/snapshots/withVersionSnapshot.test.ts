// @vitest-environment node
import { inflate } from "pako";
import { afterEach, describe, expect, it, vi } from "vitest";
import { EMPTY_DOC } from "../rich-text/emptyDoc";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fnv1aHex } from "./fnv1aHex";
import { decodeSnapshot } from "./snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText, snapshotPayloadTextInSteps } from "./snapshotPayload";
import { MAX_VERSION_SNAPSHOTS, withVersionSnapshot } from "./withVersionSnapshot";

const writing = (words: string) => doc(paragraph(text(words)));
const withChapterText = (universe: Universe, words: string) => ({
  ...universe,
  chapters: [{ ...universe.chapters[0], content: writing(words) }],
});

describe("buildSnapshotPayload", () => {
  it("holds every chapter and the written descriptions, sorted by identifier", () => {
    const universe = testUniverse({
      chapters: [testChapter("c2", writing("dois")), { ...testChapter("c1"), content: undefined! }, testChapter("c10")],
      entities: [testEntity("e2", "B", { content: writing("b") }), testEntity("e1", "A")],
    });
    expect(buildSnapshotPayload(universe)).toEqual({
      chapters: [{ id: "c1" }, { id: "c10", content: EMPTY_DOC }, { id: "c2", content: writing("dois") }],
      entities: [{ id: "e2", content: writing("b") }],
    });
  });
});

describe("the snapshot of a hand-edited universe", () => {
  // Lists holding values that are no records, records without an identifier, and texts that are no documents.
  const hostile = {
    ...testUniverse(),
    chapters: [
      null,
      5,
      { id: {}, content: writing("x") },
      { ...testChapter("c1"), content: "texto" },
      { ...testChapter("c2"), content: null },
    ],
    entities: ["entidade", { ...testEntity("e1", "A"), content: 7 }],
  } as unknown as Universe;

  it("keeps the texts of identified records as they are stored, and the hash agrees in both writings", async () => {
    const payload = buildSnapshotPayload(hostile);
    expect(payload).toEqual({
      chapters: [
        { id: "c1", content: "texto" },
        { id: "c2", content: null },
      ],
      entities: [{ id: "e1", content: 7 }],
    });
    expect(await snapshotPayloadTextInSteps(payload)).toBe(snapshotPayloadText(payload));
    expect(withVersionSnapshot(hostile).versionSnapshots).toHaveLength(1);
  });

  it("leaves a history that is no list as it is", () => {
    const universe = { ...hostile, versionSnapshots: "instantâneo" } as unknown as Universe;
    expect(withVersionSnapshot(universe)).toBe(universe);
  });
});

describe("snapshotPayloadTextInSteps", () => {
  it("writes the payload text as snapshotPayloadText does, also once a text was replaced", async () => {
    const universe = testUniverse({
      chapters: [testChapter("c2", writing('ção "aspas"')), { ...testChapter("c1"), content: undefined! }],
      entities: [testEntity("e1", "A", { content: writing("a") }), testEntity("e2", "B")],
    });
    const edited = withChapterText(universe, "outra");
    for (const value of [universe, edited, universe]) {
      const payload = buildSnapshotPayload(value);
      expect(await snapshotPayloadTextInSteps(payload)).toBe(snapshotPayloadText(payload));
    }
  });
});

describe("withVersionSnapshot", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("stores the compact payload text compressed, hashed, with the time and no stamp", () => {
    vi.useFakeTimers({ now: new Date("2025-03-01T10:00:00.000Z") });
    const universe = testUniverse({ chapters: [testChapter("c1", writing('ção "aspas" \n'))] });
    const snapshot = withVersionSnapshot(universe).versionSnapshots![0];
    const stored = inflate(
      Uint8Array.from(atob(snapshot.data), (char) => char.charCodeAt(0)),
      { toText: true },
    );
    expect(stored).toBe(JSON.stringify(buildSnapshotPayload(universe)));
    expect(snapshot.data.startsWith("eJ")).toBe(true);
    expect(snapshot).toMatchObject({ timestamp: "2025-03-01T10:00:00.000Z", contentHash: fnv1aHex(stored) });
    expect(decodeSnapshot(snapshot)).toEqual(buildSnapshotPayload(universe));
    expect(withVersionSnapshot(universe).updatedAt).toBe(universe.updatedAt);
  });

  it("adds nothing while the texts are unchanged, also when only a title changed", () => {
    const first = withVersionSnapshot(testUniverse({ chapters: [testChapter("c1", writing("a"))] }));
    expect(withVersionSnapshot(first)).toBe(first);
    const retitled = { ...first, chapters: [{ ...first.chapters[0], title: "Outro" }] };
    expect(withVersionSnapshot(retitled)).toBe(retitled);
  });

  it("snapshots an empty universe once", () => {
    const first = withVersionSnapshot(testUniverse());
    expect(decodeSnapshot(first.versionSnapshots![0])).toEqual({ chapters: [], entities: [] });
    expect(withVersionSnapshot(first)).toBe(first);
  });

  it("compares with the last snapshot only: texts that come back are snapshotted again", () => {
    let universe = testUniverse({ chapters: [testChapter("c1")] });
    for (const words of ["A", "B", "A"]) universe = withVersionSnapshot(withChapterText(universe, words));
    expect(universe.versionSnapshots).toHaveLength(3);
  });

  it("keeps the newest 20", () => {
    let universe = testUniverse({ chapters: [testChapter("c1")] });
    const hashes: string[] = [];
    for (let save = 1; save <= 21; save++) {
      universe = withVersionSnapshot(withChapterText(universe, `versão ${save}`));
      hashes.push(universe.versionSnapshots!.at(-1)!.contentHash);
    }
    expect(universe.versionSnapshots!.map((snapshot) => snapshot.contentHash)).toEqual(hashes.slice(1));
  });

  describe("the snapshot a restore takes", () => {
    const hashesOf = (universe: Universe) => universe.versionSnapshots!.map((snapshot) => snapshot.contentHash);
    function twentySaves() {
      let universe = testUniverse({ chapters: [testChapter("c1")] });
      for (let save = 1; save <= MAX_VERSION_SNAPSHOTS; save++) {
        universe = withVersionSnapshot(withChapterText(universe, `versão ${save}`));
      }
      return universe;
    }

    // The chapter texts the restores' snapshots hold, oldest first.
    const textsKeptByRestores = (universe: Universe) =>
      universe
        .versionSnapshots!.filter((snapshot) => snapshot.beforeRestore)
        .map((snapshot) => decodeSnapshot(snapshot).chapters[0].content);
    const restoring = (universe: Universe, words: string) =>
      withVersionSnapshot(withChapterText(universe, words), undefined, "restore");

    it("pushes no older version out, and the next restore's comes beside it", () => {
      const saves = twentySaves();
      const restored = restoring(saves, "digitado");
      expect(hashesOf(restored).slice(0, MAX_VERSION_SNAPSHOTS)).toEqual(hashesOf(saves));
      expect(restored.versionSnapshots!.at(-1)).toMatchObject({ beforeRestore: true });

      const again = restoring(restored, "digitado de novo");
      expect(hashesOf(again)).toEqual([...hashesOf(restored), hashesOf(again).at(-1)]);
      expect(again.versionSnapshots!.slice(-2).map(decodeSnapshot)).toEqual(
        ["digitado", "digitado de novo"].map((words) => buildSnapshotPayload(withChapterText(saves, words))),
      );
    });

    it("keeps every restore's taken since the last save and the newest from before it", () => {
      let universe = withVersionSnapshot(withChapterText(restoring(twentySaves(), "antes"), "salvo"));
      universe = restoring(restoring(universe, "primeiro"), "segundo");
      expect(textsKeptByRestores(universe)).toEqual(["antes", "primeiro", "segundo"].map(writing));
      universe = withVersionSnapshot(withChapterText(universe, "salvo de novo"));
      expect(textsKeptByRestores(universe)).toEqual([writing("segundo")]);
      expect(universe.versionSnapshots).toHaveLength(MAX_VERSION_SNAPSHOTS + 1);
    });

    it("counts as a save's once a save finds its texts in it, and the oldest save's then goes", () => {
      const saves = twentySaves();
      const restored = withVersionSnapshot(withChapterText(saves, "digitado"), undefined, "restore");
      const saved = withVersionSnapshot(restored);
      expect(saved.versionSnapshots!.at(-1)!.beforeRestore).toBeUndefined();
      expect(hashesOf(saved)).toEqual([...hashesOf(saves).slice(1), hashesOf(restored).at(-1)]);
      const nextRestore = withVersionSnapshot(withChapterText(saved, "outro"), undefined, "restore");
      expect(hashesOf(nextRestore).slice(0, MAX_VERSION_SNAPSHOTS)).toEqual(hashesOf(saved));
    });

    it("is kept after newer saves' snapshots until it is older than all twenty", () => {
      let universe = withVersionSnapshot(withChapterText(twentySaves(), "digitado"), undefined, "restore");
      const restoreHash = hashesOf(universe).at(-1);
      universe = withVersionSnapshot(withChapterText(universe, "depois"));
      expect(hashesOf(universe)).toContain(restoreHash);
      expect(universe.versionSnapshots).toHaveLength(MAX_VERSION_SNAPSHOTS + 1);
    });
  });
});
