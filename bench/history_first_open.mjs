// Benchmark of the first version history opened in a window, for two builds side by side: the 400,000-word
// universe of bench/bigDocuments.mjs with 20 saved versions of its 50,000-word chapter. Each run starts a fresh
// window of one build, opens the long chapter, leaves the page a few seconds as a writer would before reaching
// for the history (SETTLE_MS, default 8000: what the page does at idle after the world opens happens then), and
// clicks the chapter's history button. The builds take turns run by run, which one goes first alternating, so
// that the load of a shared machine falls on both alike.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/history_first_open.mjs <old build folder> <new build folder>
//
// Per run: the click to the frame after the panel's 21 rows are on screen, the longest gap between animation
// frames meanwhile, when the panel itself was first in the page, and whether its code was fetched before the
// click. Per build: median and range over the runs (RUNS, default 5), with the load average. Target 300 ms.

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { VERSIONS, benchmarkDocument, versionedDocument } from "./bigDocuments.mjs";
import { benchmarkHome, clickWhenClickable, startRealWindow } from "./realWindow.mjs";
import { FRAME_GAPS, PAINTED, clickAndWaitPainted, skipTour } from "./windowSteps.mjs";

const RUNS = Number(process.env.RUNS ?? 5);
const SETTLE_MS = Number(process.env.SETTLE_MS ?? 8000);
const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const ROWS = VERSIONS + 1;
const HISTORY_BUTTON = ".chapter-pane-header .history-toggle-button:last-child";
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const { universe } = await benchmarkDocument();
const longTitle = universe.chapters[0].title;
const longBlocks = universe.chapters[0].content.content.length;
const documentText = await versionedDocument(universe);

// One home per build: its first start accepts the consent screen, so that later starts show the world at once.
const homes = new Map(
  BUILDS.map((folder) => {
    const home = benchmarkHome();
    writeFileSync(join(home, "versoes.fabulano"), documentText);
    return [folder, { home, consented: false }];
  }),
);

async function firstHistoryOpen(folder) {
  const place = homes.get(folder);
  const { browser, stop } = await startRealWindow(folder, place.home, [join(place.home, "versoes.fabulano")]);
  try {
    if (!place.consented) {
      await clickWhenClickable(browser, ".consent-actions .form-button-primary");
      place.consented = true;
    }
    await browser.waitUntil(
      () => browser.execute(() => [...document.querySelectorAll(".universe-name")].some((node) => node.textContent.length > 0)),
      { timeout: 120_000, interval: 50 },
    );
    await skipTour(browser);
    await clickAndWaitPainted(browser, ".chapter-row-title", longTitle, longBlocks);
    await skipTour(browser);
    await new Promise((wait) => setTimeout(wait, SETTLE_MS));
    await browser.execute(
      `${PAINTED}${FRAME_GAPS}
      const timing = (window.benchTiming = { start: undefined, mounted: undefined, end: undefined, gap: undefined });
      // Fetched ahead: the page's loader links every module it fetches.
      timing.codeAhead = document.querySelector('link[href*="ContentVersionPanel"]') !== null;
      window.addEventListener("mousedown", () => {
        timing.start ??= performance.now();
        window.benchGaps.start();
      }, { capture: true, once: true });
      const observer = new MutationObserver(() => {
        if (timing.start === undefined || document.querySelector(".version-panel") === null) return;
        timing.mounted = performance.now();
        observer.disconnect();
      });
      observer.observe(document.body, { subtree: true, childList: true });
      painted(() => timing.start !== undefined && document.querySelectorAll(".version-panel .version-entry").length === ${ROWS})
        .then((end) => Object.assign(timing, { end, gap: window.benchGaps.stop() }));`,
    );
    await clickWhenClickable(browser, HISTORY_BUTTON);
    await browser.waitUntil(() => browser.execute(() => window.benchTiming.end !== undefined), { timeout: 60_000, interval: 20 });
    return await browser.execute(() => {
      const { start, mounted, end, gap, codeAhead } = window.benchTiming;
      return { ms: end - start, gap, mounted: mounted - start, codeAhead };
    });
  } finally {
    await stop();
  }
}

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(0)} ms, range ${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)} ms`;
};

const results = new Map(BUILDS.map((folder) => [folder, []]));
const before = loadAverage();
for (let run = 0; run < RUNS; run++) {
  const order = run % 2 === 0 ? BUILDS : [...BUILDS].reverse();
  for (const folder of order) {
    const result = await firstHistoryOpen(folder);
    results.get(folder).push(result);
    console.log(
      `  run ${run + 1}, ${folder}: ${result.ms.toFixed(0)} ms to the rows painted, longest frame gap ${result.gap.toFixed(0)} ms, ` +
        `panel in the page at ${result.mounted.toFixed(0)} ms, its code fetched ${result.codeAhead ? "before" : "after"} the click ` +
        `(load ${loadAverage()})`,
    );
  }
}
console.log(
  `\nfirst history of the 50,000-word chapter with ${VERSIONS} versions (${(documentText.length / 1e6).toFixed(0)} MB document), ` +
    `click → ${ROWS} rows painted: ${RUNS} runs per build, load average before ${before}, after ${loadAverage()}`,
);
for (const [folder, runs] of results) {
  console.log(`${folder}: ${summary(runs.map((run) => run.ms))}; longest frame gap ${summary(runs.map((run) => run.gap))}`);
  console.log(`  runs: ${runs.map((run) => run.ms.toFixed(0)).join(", ")}; gaps: ${runs.map((run) => run.gap.toFixed(0)).join(", ")}`);
}
