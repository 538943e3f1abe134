import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { forgetIdleWork, pageIdle } from "../../frame/testIdleMoments";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { fnv1aHex } from "../snapshots/fnv1aHex";
import { encodeSnapshotDataNatively } from "../snapshots/snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText } from "../snapshots/snapshotPayload";
import { standInSnapshotWorker } from "../snapshots/testSnapshotDataWorker";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { parseDocumentFile, serializeDocumentFile } from "./model";
import { saveUniverse } from "./saveUniverse";
import { snapshotWorkerPerDocument } from "./snapshotWorkerPerDocument";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));
vi.mock("../../frame/whenIdle", () => import("../../frame/testIdleMoments").then((idle) => idle.idleMomentsModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const PATH = "/atlas.fabulano";
const OTHER = "/outro.fabulano";
const words = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text }] }],
});
// A text long enough to cross to the worker in several parts.
const ATLAS = testUniverse({
  chapters: [testChapter("longo", words("ção 🐉 ".repeat(250_000))), testChapter("curto", words("era uma vez"))],
});
const store = () => universeStore.getState();
const edit = (text: string) => store().updateChapter("curto", { content: words(text) });
const writes = () => host.log.filter((entry) => entry.startsWith("write"));

let stop: () => void;
beforeEach(() => {
  forgetIdleWork();
  host.reset();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  store().setUniverse(ATLAS, PATH);
  stop = snapshotWorkerPerDocument();
});
afterEach(() => {
  stop();
  store().closeUniverse();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("the snapshot worker of a document's saves", () => {
  it.each<[string, () => void]>([
    ["another document opens", () => store().setUniverse(testUniverse(), OTHER)],
    ["a new document is created", () => store().newUniverse("Nova")],
    ["the document closes", () => store().closeUniverse()],
    ["the document files stop", () => stop()],
  ])("serves each of its saves, an unchanged one leaving the file byte for byte as it was, and ends when %s", async (_, ends) => {
    const { counts } = standInSnapshotWorker();
    edit("era outra vez");
    expect(await saveUniverse(files)).toBe(true);
    const file = host.files.get(PATH);
    expect(file).toBe(serializeDocumentFile(store().universe!));
    expect(await saveUniverse(files)).toBe(true);
    expect(host.files.get(PATH)).toBe(file);
    edit("era mais uma vez");
    expect(await saveUniverse(files)).toBe(true);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
    expect(parseDocumentFile(host.files.get(PATH)!).universe.versionSnapshots).toHaveLength(2);
    expect(counts).toEqual({ started: 1, answered: 3, terminated: 0 });
    ends();
    expect(counts.terminated).toBe(1);
  });

  it("is started once the page is idle after a document opened, for its first save, and not for one replaced before", async () => {
    const { counts } = standInSnapshotWorker();
    store().setUniverse(testUniverse(), OTHER);
    store().setUniverse(ATLAS, PATH);
    expect(counts.started).toBe(0);
    pageIdle();
    expect(counts.started).toBe(1);
    edit("era outra vez");
    expect(await saveUniverse(files)).toBe(true);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
    expect(counts).toEqual({ started: 1, answered: 1, terminated: 0 });
  });

  it("writes nothing for a save whose document was replaced while the worker was on its text, and ends with that text", async () => {
    const worker = standInSnapshotWorker();
    const release = worker.holdAnswers();
    edit("era outra vez");
    const saving = saveUniverse(files);
    await vi.waitFor(() => expect(worker.counts.answered).toBe(1));
    store().setUniverse(testUniverse(), OTHER);
    release();
    expect(await saving).toBe(false);
    expect(worker.counts).toEqual({ started: 1, answered: 1, terminated: 1 });
    expect(writes()).toEqual([]);
  });

  it("writes the text of the records a save changed while the worker is on its snapshot, and nothing to the file", async () => {
    const worker = standInSnapshotWorker();
    expect(await saveUniverse(files)).toBe(true);
    edit("era outra vez");
    const changed = store().universe!.chapters[1];
    const stringify = vi.spyOn(JSON, "stringify");
    const indentedTextsOf = (record: object) =>
      stringify.mock.calls.filter(([value, , space]) => value === record && space === 2);
    const release = worker.holdAnswers();
    const saving = saveUniverse(files);
    try {
      await vi.waitFor(() => expect(indentedTextsOf(changed)).toHaveLength(1));
      expect(writes()).toEqual([`writeText ${PATH}`]);
    } finally {
      release();
    }
    expect(await saving).toBe(true);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
    expect(indentedTextsOf(changed)).toHaveLength(1);
  });

  it("writes, once its snapshot is ready, what the page writes for a save whose worker fails in the middle of its text", async () => {
    const worker = standInSnapshotWorker();
    edit("era outra vez");
    worker.failMidText();
    expect(await saveUniverse(files)).toBe(true);
    expect(writes()).toEqual([`writeText ${PATH}`]);
    const written = parseDocumentFile(host.files.get(PATH)!).universe;
    const text = snapshotPayloadText(buildSnapshotPayload(written));
    expect(written.versionSnapshots!.at(-1)).toMatchObject({
      contentHash: fnv1aHex(text),
      data: await encodeSnapshotDataNatively(text),
    });
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
    edit("era mais uma vez");
    expect(await saveUniverse(files)).toBe(true);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
    expect(worker.counts).toEqual({ started: 2, answered: 1, terminated: 1 });
  });
});
