// The big documents of the window benchmarks: the 400,000-word universe of the store's benchmark, whose first
// chapter is made 50,000 words long in 1,000 paragraphs with 10 headings and 100 mention chips, and the same
// universe with 20 saved versions of its long chapter.

import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";

const root = fileURLToPath(new URL("..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;
export const VERSIONS = 20;

const LONG = { paragraphs: 1000, headings: 10, mentions: 100, wordsPerParagraph: 50 };

function longChapterContent(universe) {
  const words = universe.chapters
    .slice(1)
    .flatMap((chapter) => chapter.content.content.flatMap((block) => block.content ?? []))
    .filter((node) => node.type === "text")
    .flatMap((node) => node.text.split(/\s+/).filter(Boolean));
  let next = 0;
  const text = (count) => Array.from({ length: count }, () => words[next++ % words.length]).join(" ");
  const content = [];
  for (let index = 0; index < LONG.paragraphs; index++) {
    if (index % (LONG.paragraphs / LONG.headings) === 0) {
      content.push({ type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: text(4) }] });
    }
    const paragraph = [{ type: "text", text: text(LONG.wordsPerParagraph - (index % 10 === 5 ? 2 : 0)) }];
    if (index % 10 === 5) {
      const entity = universe.entities[(index * 7) % universe.entities.length];
      paragraph.push({ type: "text", text: " " }, { type: "entityMention", attrs: { entityId: entity.id, label: null } });
    }
    content.push({ type: "paragraph", content: paragraph });
  }
  return { type: "doc", content };
}

/** The universe with its long chapter, and its document text. */
export async function benchmarkDocument() {
  const [{ generateUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("bench/ui/generateUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  const universe = generateUniverse();
  const long = { ...universe.chapters[0], content: longChapterContent(universe) };
  const shaped = { ...universe, chapters: [long, ...universe.chapters.slice(1)] };
  return { text: serializeDocumentFile(shaped), universe: shaped };
}

/** The document text of `universe` with `photo` (a JPEG data URL) as its world map. */
export async function withWorldMapPhoto(universe, photo) {
  const { serializeDocumentFile } = await load("ui/features/document-file/model.ts");
  return serializeDocumentFile({ ...universe, worldMap: { dataUrl: photo } });
}

// The same universe with 20 saved versions of its long chapter, each differing in its last paragraph.
export async function versionedDocument(universe) {
  const [{ serializeDocumentFile }, { withVersionSnapshot }] = await Promise.all([
    load("ui/features/document-file/model.ts"),
    load("ui/features/snapshots/withVersionSnapshot.ts"),
  ]);
  const [long, ...others] = universe.chapters;
  let versioned = universe;
  for (let version = 0; version < VERSIONS; version++) {
    const ending = { type: "paragraph", content: [{ type: "text", text: `Versão ${version} do fim.` }] };
    const chapter = { ...long, content: { type: "doc", content: [...long.content.content, ending] } };
    versioned = withVersionSnapshot({ ...versioned, chapters: [chapter, ...others] });
  }
  return serializeDocumentFile({ ...versioned, chapters: universe.chapters });
}

