// Benchmark of the Markdown book of the generated 400,000-word universe (bench/ui/generateUniverse.ts) in the
// real window, for two builds side by side: each build folder's own source tree gives its Markdown writer,
// both writers are loaded into one window and take turns on the same universe, which one goes first
// alternating from round to round, so that the load of a shared machine falls on both alike.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" node bench/markdown_book.mjs \
//     <old build folder> <new build folder> [rounds]
//
// Per build: the universe to the file's bytes (the text and its UTF-8 encoding, as the book worker writes
// them) and the text alone, as median and range with the load average; and whether both wrote the same bytes.

import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { loadIntoPage, pageBundle } from "../tests/e2e/page-bundle.mjs";
import { startRealWindow } from "./real-window.mjs";

const FOLDERS = process.argv.slice(2, 4).map((folder) => resolve(folder));
if (FOLDERS.length !== 2) throw new Error("usage: markdown_book.mjs <old build folder> <new build folder> [rounds]");
const ROUNDS = Number(process.argv[4] ?? 10);
const root = fileURLToPath(new URL("..", import.meta.url));
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const sourceOf = (folder) => /^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$/m.exec(readFileSync(join(folder, "CMakeCache.txt"), "utf8"))[1];

// One page entry per source tree, each offering its writer under its own name; the universe comes from this tree.
const entries = mkdtempSync(join(tmpdir(), "fabulanos-markdown-book-"));
const entry = (name, lines) => {
  const path = join(entries, `${name}.ts`);
  writeFileSync(path, lines.join("\n"));
  return path;
};
const universeEntry = entry("universe", [
  `import { generateUniverse } from ${JSON.stringify(join(root, "bench/ui/generateUniverse"))};`,
  "Object.assign(globalThis, { benchUniverse: generateUniverse() });",
]);
const writerEntries = FOLDERS.map((folder, index) => {
  const writers = join(sourceOf(folder), "ui/features/publishing");
  return entry(`writer${index}`, [
    `import { defaultPublishSettings } from ${JSON.stringify(join(writers, "model/defaultPublishSettings"))};`,
    `import { renderMarkdownBook } from ${JSON.stringify(join(writers, "writers/markdown/renderMarkdown"))};`,
    `Object.assign(globalThis, { benchWriter${index}: { defaultPublishSettings, renderMarkdownBook } });`,
  ]);
});

const { browser, close } = await startRealWindow(FOLDERS[1]);
try {
  for (const path of [universeEntry, ...writerEntries]) await loadIntoPage(browser, await pageBundle(path));
  await browser.setTimeout({ script: 600_000 });
  const runs = FOLDERS.map(() => ({ bytes: [], text: [] }));
  let sameBytes = true;
  for (let round = 0; round < ROUNDS; round++) {
    const order = round % 2 === 0 ? [0, 1] : [1, 0];
    const written = [];
    for (const index of order) {
      const run = await browser.execute((index) => {
        const { defaultPublishSettings, renderMarkdownBook } = globalThis[`benchWriter${index}`];
        const settings = defaultPublishSettings();
        const start = performance.now();
        const text = renderMarkdownBook(globalThis.benchUniverse, settings, "1.9.0", new Date(2025, 4, 1, 12));
        const textDone = performance.now();
        const bytes = new TextEncoder().encode(text);
        const done = performance.now();
        globalThis[`benchBytes${index}`] = bytes;
        return { text: textDone - start, bytes: done - start };
      }, index);
      runs[index].text.push(run.text);
      runs[index].bytes.push(run.bytes);
      written.push(`${index}: universe → bytes ${run.bytes.toFixed(0)} ms, text ${run.text.toFixed(0)} ms`);
    }
    if (round === 0) {
      sameBytes = await browser.execute(() => {
        const [a, b] = [globalThis.benchBytes0, globalThis.benchBytes1];
        return a.length === b.length && a.every((byte, index) => byte === b[index]);
      });
    }
    console.log(`round ${round + 1}: ${written.join("; ")}   (load ${loadAverage()})`);
  }
  const figure = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `median ${sorted[sorted.length >> 1].toFixed(0)} ms (${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)})`;
  };
  console.log("");
  FOLDERS.forEach((folder, index) => {
    console.log(`${index}: ${folder} (source ${sourceOf(folder)}), ${ROUNDS} runs`);
    console.log(`  Markdown book, universe → bytes: ${figure(runs[index].bytes)}; the text alone: ${figure(runs[index].text)}`);
  });
  console.log(`the same bytes from both: ${sameBytes ? "yes" : "NO"}; load average at the end: ${loadAverage()}`);
} finally {
  await close();
}
process.exit(0);
