import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { forgetIdleWork, pageIdle } from "../../frame/testIdleMoments";
import type { KeptRange } from "../../host";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { APP_VERSION, serializeDocumentFile } from "./model";
import { openUniverseFile } from "./openUniverse";
import { saveUniverse, saveUniverseAs } from "./saveUniverse";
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
const store = () => universeStore.getState();
const words = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text }] }],
});
// Letters of two, three and four UTF-8 bytes before the edited chapter: its bytes sit elsewhere than its letters.
const UNTOUCHED = "maçã — 🌊 nobody edits";
const ATLAS = testUniverse({
  chapters: [testChapter("c1", words(UNTOUCHED)), testChapter("c2", words("outro dia")), testChapter("c3", words("fim"))],
});
const written = (file: object) => JSON.stringify(file, null, 2);

let edits: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  forgetIdleWork();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  edits = vi.spyOn(host.fakeHostModule.fileService, "writeEdit");
});
afterEach(() => vi.restoreAllMocks());

// What the last edit sent of its own: the bytes that are not ranges of the file before.
function newBytesOfLastEdit(): string {
  const pieces = edits.mock.lastCall![2] as readonly (Uint8Array | KeptRange)[];
  return pieces.map((piece) => (ArrayBuffer.isView(piece) ? new TextDecoder().decode(piece) : "")).join("");
}

describe("the first save after opening a document", () => {
  it.each<[string, string, () => unknown, () => Promise<boolean>, string, "writeEdit" | "writeText"]>([
    [
      "of a file this version wrote: an edit of the file as opened",
      serializeDocumentFile(ATLAS),
      () => undefined,
      () => saveUniverse(files),
      PATH,
      "writeEdit",
    ],
    [
      "of a file another version wrote: whole",
      written({ schemaVersion: 1, appVersion: `${APP_VERSION}-antes`, universe: ATLAS }),
      () => undefined,
      () => saveUniverse(files),
      PATH,
      "writeText",
    ],
    [
      "of a file written by hand: whole",
      JSON.stringify({ schemaVersion: 1, appVersion: APP_VERSION, universe: ATLAS }),
      () => undefined,
      () => saveUniverse(files),
      PATH,
      "writeText",
    ],
    [
      "of a file written over since it was opened: whole",
      serializeDocumentFile(ATLAS),
      () => host.fakeHostModule.fileService.writeText(PATH, serializeDocumentFile(ATLAS)),
      () => saveUniverse(files),
      PATH,
      "writeText",
    ],
    [
      "of a document that replaced the opened one before the page was idle: whole",
      serializeDocumentFile(ATLAS),
      () => store().setUniverse(testUniverse({ chapters: ATLAS.chapters.map((chapter) => ({ ...chapter })) }), PATH),
      () => saveUniverse(files),
      PATH,
      "writeText",
    ],
    [
      "under another name: whole",
      serializeDocumentFile(ATLAS),
      () => host.answerSaveDialogs(OTHER),
      () => saveUniverseAs(files),
      OTHER,
      "writeText",
    ],
    [
      "after a save that was under way while the page was idle: an edit of what that save wrote",
      serializeDocumentFile(ATLAS),
      async () => {
        const resume = host.pauseWrites();
        const saving = saveUniverse(files);
        await vi.waitFor(() => expect(host.log).toContain(`writeText ${PATH}`));
        await pageIdle();
        resume();
        expect(await saving).toBe(true);
        expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
      },
      () => saveUniverse(files),
      PATH,
      "writeEdit",
    ],
    [
      "after a save made before the page was idle: an edit of what that save wrote",
      serializeDocumentFile(ATLAS),
      () => saveUniverse(files),
      () => saveUniverse(files),
      PATH,
      "writeEdit",
    ],
  ])("%s, byte for byte what a whole write writes", async (_, file, meanwhile, save, target, written) => {
    host.reset({ files: { [PATH]: file } });
    await openUniverseFile(files, PATH);
    await meanwhile();
    await pageIdle();
    store().updateChapter("c2", { content: words("outro dia, enfim") });
    host.log.length = 0;
    expect(await save()).toBe(true);
    expect(host.log.find((entry) => entry.startsWith("write"))).toBe(`${written} ${target}`);
    expect(host.files.get(target)).toBe(serializeDocumentFile(store().universe!));
    if (written === "writeEdit") expect(newBytesOfLastEdit()).not.toContain(UNTOUCHED);
  });

  it.each([
    ["starts it", () => undefined],
    ["cannot", (ahead: ReturnType<typeof vi.spyOn>) => ahead.mockRejectedValue("not found: fileService.readEditBaseAhead")],
  ])("has the host read the file again before the edit is sent, and is an edit when the host %s", async (_, hostAnswer) => {
    const ahead = vi.spyOn(host.fakeHostModule.fileService, "readEditBaseAhead");
    hostAnswer(ahead);
    host.reset({ files: { [PATH]: serializeDocumentFile(ATLAS) } });
    await openUniverseFile(files, PATH);
    await pageIdle();
    store().updateChapter("c2", { content: words("outro dia, enfim") });
    expect(await saveUniverse(files)).toBe(true);
    expect(ahead).toHaveBeenCalledWith(PATH);
    expect(ahead.mock.invocationCallOrder[0]).toBeLessThan(edits.mock.invocationCallOrder[0]);
    expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
  });
});
