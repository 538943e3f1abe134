// Benchmark of opening the 50,000-word chapter and of typing in it and in a chapter of some 3,000 words, for
// builds side by side: the universe of bench/bigDocuments.mjs, each build's window started afresh in each round,
// the builds taking turns, so that the load of a shared machine falls on all alike.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/chapter_open_and_typing.mjs <build folder> [<other build folder> ...]
//
// Per round and build: the long chapter opened from the sidebar three times, each after the short one (from the
// click to the end of the first frame drawn with all its blocks in an editable text, its first screen, and to the
// end of the first frame with none of them left to be laid out later, with the longest frame gap in between), then
// KEYS characters typed in the middle of each chapter (keydown to the end of the first frame that shows it). COMPOSITING=off starts the windows with WebKit's compositing turned off
// (WEBKIT_DISABLE_COMPOSITING_MODE=1); COMPOSITING=both runs every build in both modes. Prints, per build and
// mode, the medians and ranges of the opens and p50/p95 of the keys over all rounds, with the load average. The
// floor of the 50k chapter's keys: the same keys, in the same window, in a plain contenteditable holding the
// chapter's blocks as plain paragraphs in the editor's font and column.

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { benchmarkDocument } from "./bigDocuments.mjs";
import { runInTurns } from "./compositingModes.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";
import { caretMidChapter, clickAndWaitPainted, keysToNextFrame, openAndWaitLaidOut, pastConsent, skipTour } from "./windowSteps.mjs";

const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const KEYS = Number(process.env.KEYS ?? 40);
const OPENS = 3;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => sorted(values)[Math.min(values.length - 1, Math.floor(q * values.length))];
const ms = (value) => `${value.toFixed(0)} ms`;
const range = (values) => `median ${ms(quantile(values, 0.5))} (${ms(Math.min(...values))}–${ms(Math.max(...values))})`;
const keyFigures = (values) => `p50 ${ms(quantile(values, 0.5))}, p95 ${ms(quantile(values, 0.95))} over ${values.length} keys`;

const documentText = await benchmarkDocument();
const [long, short] = documentText.universe.chapters;
const blocks = (chapter) => chapter.content.content.length;
const plainText = (node) => node.text ?? node.attrs?.label ?? (node.content ?? []).map(plainText).join("");

// Replaces the application's page in its window by a contenteditable of the long chapter's blocks, laid out as the
// editor lays out its paragraphs, under the names the typing steps look for.
async function showPlainChapter(browser) {
  const look = await browser.execute(() => {
    const editor = document.querySelector(".chapter-pane .ProseMirror");
    const style = getComputedStyle(editor.querySelector("p"));
    const box = editor.getBoundingClientRect();
    const gap = getComputedStyle(editor.children[1]).marginTop;
    return { font: style.font, lineHeight: style.lineHeight, gap, width: box.width, left: box.left };
  });
  await browser.url(`data:text/html;charset=utf-8,${encodeURIComponent("<!doctype html><meta charset=utf-8><title>plain</title>")}`);
  await browser.execute(
    (look, paragraphs) => {
      document.body.style.margin = "0";
      const pane = document.createElement("div");
      pane.className = "chapter-pane";
      pane.style.cssText = `position:fixed;inset:0;overflow:auto;padding-left:${look.left}px`;
      const editor = document.createElement("div");
      editor.className = "ProseMirror";
      editor.contentEditable = "true";
      editor.style.cssText = `width:${look.width}px;font:${look.font};line-height:${look.lineHeight}`;
      for (const [index, text] of paragraphs.entries()) {
        const paragraph = document.createElement("p");
        paragraph.style.margin = `${index === 0 ? "0" : look.gap} 0 0`;
        paragraph.textContent = text;
        editor.append(paragraph);
      }
      pane.append(editor);
      document.body.append(pane);
    },
    look,
    long.content.content.map(plainText),
  );
}

async function round(build) {
  const home = benchmarkHome();
  const path = join(home, "grande.fabulano");
  writeFileSync(path, documentText.text);
  const { browser, stop } = await startRealWindow(build, home, [path]);
  try {
    await pastConsent(browser, 120_000);
    await new Promise((wait) => setTimeout(wait, 1000));
    await skipTour(browser);
    const opens = [];
    for (let open = 0; open < OPENS; open++) {
      await clickAndWaitPainted(browser, ".chapter-row-title", short.title, blocks(short));
      await skipTour(browser);
      opens.push(await openAndWaitLaidOut(browser, ".chapter-row-title", long.title, blocks(long)));
    }
    await caretMidChapter(browser);
    const longKeys = await keysToNextFrame(browser, KEYS);
    await clickAndWaitPainted(browser, ".chapter-row-title", short.title, blocks(short));
    await caretMidChapter(browser);
    const shortKeys = await keysToNextFrame(browser, KEYS);
    await clickAndWaitPainted(browser, ".chapter-row-title", long.title, blocks(long));
    await showPlainChapter(browser);
    await caretMidChapter(browser);
    const plainKeys = await keysToNextFrame(browser, KEYS);
    return { opens, longKeys, shortKeys, plainKeys };
  } finally {
    await stop();
  }
}

const runs = new Map();
const loads = [loadAverage()];
await runInTurns(ROUNDS, BUILDS, round, (key, run, index) => {
  const all = runs.get(key) ?? { firstScreen: [], laidOut: [], longestGap: [], longKeys: [], shortKeys: [], plainKeys: [] };
  for (const field of ["firstScreen", "laidOut", "longestGap"]) all[field].push(...run.opens.map((open) => open[field]));
  for (const field of ["longKeys", "shortKeys", "plainKeys"]) all[field].push(...run[field]);
  runs.set(key, all);
  loads.push(loadAverage());
  console.log(
    `round ${index}, ${key}: opens ${run.opens.map((open) => `${ms(open.firstScreen)} / ${ms(open.laidOut)} (gap ${ms(open.longestGap)})`).join(", ")}; keys 50k p95 ${ms(quantile(run.longKeys, 0.95))}, ` +
      `3k p95 ${ms(quantile(run.shortKeys, 0.95))}, plain 50k p95 ${ms(quantile(run.plainKeys, 0.95))}   (load ${loadAverage()})`,
  );
});
console.log(
  `\n| build | open the 50k chapter: first screen | … all laid out | … longest frame gap from the first screen | keydown → next frame, 50k | keydown → next frame, 3k | … a plain contenteditable of the 50k chapter's blocks |\n|---|---|---|---|---|---|---|`,
);
for (const [key, all] of runs) {
  console.log(
    `| ${key} | ${range(all.firstScreen)}, ${all.firstScreen.length} opens | ${range(all.laidOut)} | ${range(all.longestGap)} | ` +
      `${keyFigures(all.longKeys)} | ${keyFigures(all.shortKeys)} | ${keyFigures(all.plainKeys)} |`,
  );
}
console.log(`${ROUNDS} rounds; load average ${loads.join(" → ")}`);
process.exit(0);
