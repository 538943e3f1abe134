import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { KeptRange } from "../../host";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { serializeDocumentFile } from "./model";
import { saveUniverse } from "./saveUniverse";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const PATH = "/atlas.fabulano";
const store = () => universeStore.getState();
const words = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text }] }],
});
const UNTOUCHED = "a chapter nobody edits";

let edits: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  host.reset();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  edits = vi.spyOn(host.fakeHostModule.fileService, "writeEdit");
  store().setUniverse(
    testUniverse({
      chapters: [
        testChapter("c1", words("era uma vez")),
        testChapter("c2", words("outro dia")),
        testChapter("c3", words(UNTOUCHED)),
      ],
      entities: [testEntity("e1", "Ana")],
    }),
    PATH,
  );
});
afterEach(() => vi.restoreAllMocks());

// What an edit sent of its own: the bytes that are not ranges of the file before.
function newBytesOfLastEdit(): string {
  const pieces = edits.mock.lastCall![2] as readonly (Uint8Array | KeptRange)[];
  return pieces.map((piece) => (ArrayBuffer.isView(piece) ? new TextDecoder().decode(piece) : "")).join("");
}

async function savedWhole(): Promise<void> {
  expect(await saveUniverse(files)).toBe(true);
  expect(host.files.get(PATH)).toBe(serializeDocumentFile(store().universe!));
}

describe("saveDocumentFile", () => {
  it("saves each change after the first save as an edit of the file before, byte for byte what a whole write writes", async () => {
    await savedWhole();
    const changes: [string, () => void][] = [
      ["nothing", () => undefined],
      ["one word of a chapter", () => store().updateChapter("c2", { content: words("outro dia, enfim") })],
      ["a title of longer characters", () => store().updateChapter("c1", { title: "ç 🌊 — título" })],
      ["a chapter added", () => void store().addChapter("novo")],
      ["a chapter removed", () => store().deleteChapter("c1")],
      [
        "an entity added and one changed",
        () => (store().addEntity("people", "Bento"), store().updateEntity("e1", { summary: "mar" })),
      ],
      ["an entity removed", () => store().deleteEntity("e1")],
      ["a tag", () => void store().ensureTag("mar")],
    ];
    for (const [what, change] of changes) {
      const before = edits.mock.calls.length;
      change();
      await savedWhole();
      expect(edits.mock.calls.length, what).toBe(before + 1);
      expect(newBytesOfLastEdit(), what).not.toContain(UNTOUCHED);
    }
    expect(host.log.filter((entry) => entry.startsWith("writeText"))).toEqual([`writeText ${PATH}`]);
  });

  it.each([
    ["a host started since", () => host.forgetKeptWrites()],
    // Of the same text: the document's own version, which its save does not ask about.
    ["another write of the file", () => host.fakeHostModule.fileService.writeText(PATH, host.files.get(PATH)!)],
  ])("writes the file whole, the same bytes, when the host refuses the edit: %s", async (_, meanwhile) => {
    await savedWhole();
    await meanwhile();
    store().updateChapter("c2", { content: words("outro dia, enfim") });
    host.log.length = 0;
    await savedWhole();
    expect(host.log).toEqual([`writeText ${PATH}`, `written ${PATH}`]);
    store().updateChapter("c2", { content: words("outro dia, por fim") });
    await savedWhole();
    expect(host.log.at(-2)).toBe(`writeEdit ${PATH}`);
  });

  it("leaves the file as it was when an edit cannot be written, and writes the next save whole", async () => {
    await savedWhole();
    const saved = host.files.get(PATH);
    host.fail("writeEdit", PATH, "No space left on device");
    store().updateChapter("c2", { content: words("outro dia, enfim") });
    // The save asks for another target, which is not given.
    expect(await saveUniverse(files)).toBe(false);
    expect(host.files.get(PATH)).toBe(saved);
    host.reset({ files: { [PATH]: saved! } });
    host.log.length = 0;
    await savedWhole();
    expect(host.log).toEqual([`writeText ${PATH}`, `written ${PATH}`]);
  });
});
