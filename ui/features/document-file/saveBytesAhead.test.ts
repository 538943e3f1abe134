import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { serializeDocumentFile } from "./model";
import { readDocumentText } from "./openedFileBase";
import { saveBytesAhead } from "./saveBytesAhead";
import { saveUniverse } from "./saveUniverse";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));
vi.mock("../../frame/whenIdle", () => ({
  whenIdle: (work: () => void) => {
    const handle = setTimeout(work, 0);
    return () => clearTimeout(handle);
  },
}));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const store = () => universeStore.getState();
const PATH = "/atlas.fabulano";

// A chapter text that counts how often it is written out.
let writes = 0;
const counted = (text: string): RichTextDocument =>
  ({
    type: "doc",
    content: [{ type: "paragraph", content: [{ type: "text", text }] }],
    toJSON() {
      writes += 1;
      return { type: this.type, content: this.content };
    },
  }) as RichTextDocument;

let stop = () => {};
beforeEach(() => {
  host.reset();
  writes = 0;
  stop = saveBytesAhead();
});
afterEach(() => {
  stop();
  vi.restoreAllMocks();
});

describe("saveBytesAhead", () => {
  it("writes an opened document's snapshot texts ahead: its first save writes again only what changed, byte for byte as a whole write", async () => {
    const atlas = testUniverse({
      chapters: [testChapter("c1", counted("era uma vez")), testChapter("c2", counted("outro dia"))],
    });
    // Opened as it was read from its file: the file's records are found in it ahead too (see OpenDocument.learnOpenedFile).
    host.reset({ files: { [PATH]: serializeDocumentFile(atlas) } });
    const read = await readDocumentText(PATH);
    writes = 0;
    store().setUniverse(atlas, PATH);
    files.open.learnOpenedFile(PATH, read, atlas);
    await vi.waitFor(() => expect(writes).toBe(4));

    writes = 0;
    store().updateChapter("c2", { content: counted("outro dia, enfim") });
    expect(await saveUniverse(files)).toBe(true);
    // The edited chapter, once for its record and once for its snapshot's texts; nothing of the other.
    expect(writes).toBe(2);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));

    const saved = host.files.get(PATH);
    expect(await saveUniverse(files)).toBe(true);
    expect(host.files.get(PATH)).toBe(saved);
  });

  it("writes nothing ahead for a document replaced before the page was idle", async () => {
    store().setUniverse(testUniverse({ chapters: [testChapter("c1", counted("era uma vez"))] }), PATH);
    store().setUniverse(testUniverse({ chapters: [testChapter("c2", counted("outro"))] }), PATH);
    await new Promise((wait) => setTimeout(wait, 20));
    // The snapshot texts of the one left open.
    expect(writes).toBe(1);
  });
});
