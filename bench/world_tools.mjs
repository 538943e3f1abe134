// Benchmark of the world tools in the real window, on the generated 400,000-word universe of bench/ui with 20
// versions of its 50,000-word chapter:
//   search: Ctrl+K until the panel shows with its indexes built; each key typed into the field until the
//     field shows it on screen, and until the results of that query show;
//   version history: the history button of the 50,000-word chapter until its 21 rows show (the first open,
//     after the search rows, and the reopenings), and the longest gap between animation frames in the
//     six seconds after the world showed, while the snapshots are read in the background;
//   statistics: the sidebar link until the page shows;
//   and, after the rounds, the search of that keystroke alone in the same window (bench/ui/searchStepsPage.ts): all
//     its slices in one go, and stepwise as the panel runs it; the rest of the keystroke's time is the panel's
//     drawing of the results.
// Times run from the key press or click to the first animation frame after the page shows the answer.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/world_tools.mjs <build folder>
//
// Targets: indexes 300 ms, one keystroke's results 100 ms, the field's own update 16 ms, history 300 ms,
// statistics 50 ms.

import { writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { loadIntoPage, pageBundle } from "../tests/e2e/page-bundle.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const ROUNDS = 3;
const VERSIONS = 20;
const RARE_WORD = "zimbório";
const QUERY = "zimbó";

const root = fileURLToPath(new URL("..", import.meta.url));
const buildFolder = resolve(process.argv[2] ?? "build");

/** The benchmark universe with the rare word at the end of its long chapter and 20 versions of that chapter. */
async function benchmarkDocument() {
  const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;
  const [{ generateUniverse }, { serializeDocumentFile }, { withVersionSnapshot }] = await Promise.all([
    load("bench/ui/generateUniverse.ts"),
    load("ui/features/document-file/model.ts"),
    load("ui/features/snapshots/withVersionSnapshot.ts"),
  ]);
  let universe = generateUniverse();
  const [longChapter, ...others] = universe.chapters;
  const paragraphs = longChapter.content.content;
  for (let version = 0; version < VERSIONS; version++) {
    const ending = { type: "paragraph", content: [{ type: "text", text: `Versão ${version}, o ${RARE_WORD} ao fim.` }] };
    const chapter = { ...longChapter, content: { type: "doc", content: [...paragraphs, ending] } };
    universe = withVersionSnapshot({ ...universe, chapters: [chapter, ...others] });
    universe.versionSnapshots.at(-1).timestamp = new Date(Date.now() - (VERSIONS - version) * 3_600_000).toISOString();
    universe = { ...universe, chapters: [chapter, ...others] };
  }
  return serializeDocumentFile(universe);
}

const home = benchmarkHome();
const documentPath = join(home, "benchmark.fabulano");
writeFileSync(documentPath, await benchmarkDocument());

const { browser, stop } = await startRealWindow(buildFolder, home, [documentPath]);

async function click(selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 20_000 });
  await element.click();
}

// What each measurement waits for, installed in the page (its security policy allows no evaluated strings).
function installChecks() {
  return browser.execute((rareWordStart, query) => {
    window.benchChecks = {
      searchShown: () => document.querySelector(".search-input") !== null,
      fieldShows: () => document.querySelector(".search-input")?.value === window.benchTyped,
      resultsShown: () =>
        document.querySelector(".search-input")?.value === query &&
        [...document.querySelectorAll(".search-snippet mark")].some((mark) => mark.textContent.startsWith(rareWordStart)),
      historyShown: () => document.querySelectorAll(".version-entry").length === 21,
      statsShown: () => document.querySelector(".stats-page .chapter-bar-list") !== null,
    };
  }, QUERY, QUERY);
}

// Arms a watch in the page, runs `act`, and resolves to the milliseconds from the first key press or click to
// the first animation frame after the check named `done` holds.
async function timed(act, done) {
  await browser.execute((done) => {
    const met = window.benchChecks[done];
    const timing = (window.benchTiming = {});
    const start = () => (timing.start ??= performance.now());
    window.addEventListener("keydown", start, { capture: true, once: true });
    window.addEventListener("mousedown", start, { capture: true, once: true });
    const check = () => {
      if (timing.start === undefined || timing.shown !== undefined || !met()) return;
      timing.shown = performance.now();
      observer.disconnect();
      requestAnimationFrame(() => (timing.end = performance.now()));
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
    document.addEventListener("input", check, { capture: true, once: true });
  }, done);
  await act();
  await browser.waitUntil(() => browser.execute(() => window.benchTiming.end !== undefined), {
    timeout: 30_000,
    interval: 20,
    timeoutMsg: `the page never met ${done}`,
  });
  return browser.execute(() => window.benchTiming.end - window.benchTiming.start);
}

const figures = { search: [], field: [], results: [], history: [], stats: [] };

try {
  await click(".consent-actions .form-button-primary");
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".universe-name")?.textContent === "Atlas"), {
    timeout: 60_000,
  });
  await click(".onboarding-skip");
  await installChecks();
  const settling = await browser.execute(async () => {
    let longest = 0;
    let last;
    const until = performance.now() + 6000;
    await new Promise((done) => {
      const frame = (time) => {
        if (last !== undefined) longest = Math.max(longest, time - last);
        last = time;
        if (time < until) requestAnimationFrame(frame);
        else done();
      };
      requestAnimationFrame(frame);
    });
    return longest;
  });

  // Search and statistics open from the overview, so that closing the 50,000-word editor is not counted.
  const openOverview = async () => {
    await click(".sidebar-nav .sidebar-nav-link");
    await browser.execute(() => new Promise((done) => setTimeout(done, 300)));
  };
  for (let round = 0; round < ROUNDS; round++) {
    await openOverview();
    await browser.execute(() => document.activeElement?.blur());

    figures.search.push(
      await timed(() => browser.keys(["Control", "k"]), "searchShown"),
    );
    for (const [index, key] of [...QUERY].entries()) {
      const typed = QUERY.slice(0, index + 1);
      await browser.execute((typed) => (window.benchTyped = typed), typed);
      // The field's own update: the key shows in the field.
      const fieldMs = await timed(() => browser.keys(key), "fieldShows");
      figures.field.push(fieldMs);
      await browser.execute(() => new Promise((done) => setTimeout(done, 300)));
    }
    // One keystroke's results: the last key, from a query one letter short.
    await browser.keys("Backspace");
    await browser.execute(() => new Promise((done) => setTimeout(done, 500)));
    figures.results.push(
      await timed(() => browser.keys(QUERY.at(-1)), "resultsShown"),
    );

    await click(".search-content-row");
    await browser.$(".chapter-editor-content .ProseMirror").waitForDisplayed({ timeout: 30_000 });
    figures.history.push(
      await timed(
        () => click(".chapter-pane-header .history-toggle-button:last-child"),
        "historyShown",
      ),
    );
    await click(".version-panel-close");
    await openOverview();

    figures.stats.push(
      await timed(
        async () => {
          for (const link of await browser.$$(".sidebar-footer .sidebar-nav-link")) {
            if (["Writing stats", "Estatísticas de escrita"].includes(await link.getText())) await link.click();
          }
        },
        "statsShown",
      ),
    );
  }
  const report = (label, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms (${sorted.map((value) => value.toFixed(0)).join(", ")})`);
  };
  report("search opened with its indexes built (Ctrl+K)", figures.search);
  report("a key shown in the search field", figures.field);
  report("one keystroke's search results", figures.results);
  report("history panel of the 50,000-word chapter with 20 versions", figures.history);
  console.log(`  first open ${figures.history[0].toFixed(0)} ms; longest frame gap in the 6 s after the world showed ${settling.toFixed(0)} ms`);
  report("statistics page", figures.stats);
  await loadIntoPage(browser, await pageBundle("bench/ui/searchStepsPage.ts"));
  await browser.setTimeout({ script: 600_000 });
  const steps = await browser.executeAsync((rareWord, query, done) => {
    globalThis.timeSearchSteps(5, rareWord, query).then(done, (error) => done({ error: String(error) }));
  }, RARE_WORD, QUERY);
  if (steps.error) throw new Error(steps.error);
  report(`  of the keystroke: the search alone, its ${steps.slices} slices in one go`, steps.searching);
  report("  of the keystroke: the search stepwise, as the panel runs it", steps.stepwise);
  console.log(`load average ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
} finally {
  await stop();
}
