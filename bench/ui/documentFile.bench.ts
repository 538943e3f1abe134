// @vitest-environment node
// Run with: npx vitest bench --run bench/ui
// Saving and reopening the benchmark universe through the document commands, with the host's file
// service and preferences kept in memory: what the front end itself costs on either side of the bridge.
import { bench, describe, vi } from "vitest";
import { openUniverseFile } from "../../ui/features/document-file/openUniverse";
import { saveUniverse } from "../../ui/features/document-file/saveUniverse";
import type { RichTextDocument } from "../../ui/features/rich-text/RichTextDocument";
import { universeStore } from "../../ui/features/universe/store";
import { generateUniverse } from "./generateUniverse";

const files = vi.hoisted(() => new Map<string, string>());

vi.mock("../../ui/host", () => {
  const values = new Map<string, unknown>();
  const preferences = {
    get: async (key: string) => values.get(key),
    set: async (key: string, value: unknown) => void values.set(key, value),
    delete: async (key: string) => values.delete(key),
    save: async () => undefined,
  };
  return {
    fileService: {
      // The bridge carries a write as the text's UTF-8 bytes and answers a read as text.
      writeText: async (path: string, text: string) => void files.set(path, new TextDecoder().decode(new TextEncoder().encode(text))),
      readText: async (path: string) => files.get(path)!,
    },
    keyValueStore: { load: async () => preferences },
  };
});

const PATH = "/bench/atlas.fabulano";
const universe = generateUniverse();
const longChapter = universe.chapters[0];
const paragraphs = longChapter.content.content!;
const lastParagraph = paragraphs.at(-1)!;
// Two versions of the long chapter one word apart, so every save books progress and takes a snapshot.
const versions: RichTextDocument[] = [
  longChapter.content,
  {
    type: "doc",
    content: [...paragraphs.slice(0, -1), { ...lastParagraph, content: [...lastParagraph.content!, { type: "text", text: " fim" }] }],
  },
];
let turn = 0;
const megabytes = () => `${(files.get(PATH)!.length / 1e6).toFixed(1)} million characters`;

describe("document file of the 400,000-word universe", () => {
  bench(
    "first save (progress, the first snapshot, serialise, write)",
    async () => {
      universeStore.getState().setUniverse(universe, PATH);
      await saveUniverse();
    },
    { teardown: () => console.log(`document after the first save: ${megabytes()}`) },
  );

  bench(
    "save after an edit of the long chapter, 20 snapshots kept",
    async () => {
      turn = 1 - turn;
      universeStore.getState().updateChapter(longChapter.id, { content: versions[turn] });
      await saveUniverse();
    },
    { teardown: () => console.log(`document with 20 snapshots: ${megabytes()}`) },
  );

  bench("reopen of the saved document (read, parse, check, open, recent list)", async () => {
    await openUniverseFile(PATH);
  });
});
