// Benchmark of how long the publishing page's exports hold the window, for two builds side by side: the
// generated 400,000-word universe with a photo of some 20 MB as the cover's picture, and the same book with
// that photo also stored as its world map (whose page is off, so no book contains it). Both builds' windows
// stay open; every format is exported once per round in each, the builds taking turns, first one then the
// other, so that the load of a shared machine falls on both alike. The document is saved before each export,
// so that no autosave copy falls into its frames.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/export_frame_gaps.mjs <build folder> [<other build folder>]
//
// Per build, book and format: the longest gap between two animation frames from the Export button to the file
// on disk (target 100 ms) and the time from the dialog's answer to the file, as median and range over the
// rounds (ROUNDS, default 3), with the load average before and after.

import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { pickInFileDialog } from "../tests/e2e/native-dialogs.mjs";
import { longestFrame, watchFrames } from "./frameWatch.mjs";
import { noisePhotoDataUrl } from "./noisePhoto.mjs";
import { clickWhenClickable, startWithGeneratedUniverse } from "./realWindow.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 3);
const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const FORMATS = [
  ["epub", 1],
  ["pdf", 2],
  ["docx", 3],
  ["md", 4],
];
const PHOTO_BYTES = 20_000_000;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

// A photo cover for every build, made once.
async function photoDataUrl() {
  const { browser, stop } = await startWithGeneratedUniverse(BUILDS[0]);
  try {
    await browser.setTimeout({ script: 300_000 });
    return await browser.execute(noisePhotoDataUrl, PHOTO_BYTES);
  } finally {
    await stop();
  }
}

const photoCover = (dataUrl) => ({
  ratio: 1.6,
  background: { kind: "image", dataUrl },
  texts: [{ id: "title", x: 0.5, y: 0.34, align: "center", size: 0.09, color: "#ffffff", visible: true }],
});

// With its identifier given, so that the first EPUB export does not change the document.
async function openWindow(buildFolder, edit) {
  const identified = (universe) => edit({ ...universe, metadata: { ...universe.metadata, identifier: "7c1f2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b" } });
  const window = await startWithGeneratedUniverse(buildFolder, identified);
  const { browser } = window;
  await browser.setTimeout({ script: 300_000 });
  const click = (selector) => clickWhenClickable(browser, selector);
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  await click('.top-bar :is([aria-label="Publish"], [aria-label="Publicar"])');
  await click(".publish-rail-item:nth-child(4)");
  return { ...window, click };
}

// One export through the page as a writer does it; the frames are counted from the click to the file on disk.
async function exportOnce({ browser, click, home }, extension, card, name) {
  await click(`.publish-format-card:nth-child(${card})`);
  // Saved first, so that the autosave copy of the changed document does not fall into the export's frames.
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".dirty-dot") === null), { timeout: 120_000 });
  await new Promise((wait) => setTimeout(wait, 500));
  const path = join(home, `${name}.${extension}`);
  rmSync(path, { force: true });
  await watchFrames(browser);
  await click(".publish-export");
  await pickInFileDialog(path);
  const answered = performance.now();
  while (!existsSync(path)) await new Promise((wait) => setTimeout(wait, 5));
  const written = performance.now();
  await browser.waitUntil(() => browser.$(".publish-export").isEnabled(), { timeout: 300_000 });
  const longest = await longestFrame(browser);
  return { gap: longest, own: written - answered };
}

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(0)} ms, range ${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)} ms`;
};

async function measureBook(label, edit) {
  const windows = [];
  try {
    for (const folder of BUILDS) windows.push({ folder, ...(await openWindow(folder, edit)) });
    const results = new Map();
    const before = loadAverage();
    for (let round = 0; round < ROUNDS; round++) {
      for (const [extension, card] of FORMATS) {
        // The builds take turns, and which one goes first alternates from round to round.
        const order = round % 2 === 0 ? windows : [...windows].reverse();
        for (const window of order) {
          const key = `${window.folder} ${extension}`;
          const entry = results.get(key) ?? { gaps: [], own: [] };
          const { gap, own } = await exportOnce(window, extension, card, `${label.replace(/\W+/g, "-")}-${round}`);
          entry.gaps.push(gap);
          entry.own.push(own);
          console.log(`  round ${round + 1}, ${key}: longest frame gap ${gap.toFixed(0)} ms, dialog to file ${own.toFixed(0)} ms (load ${loadAverage()})`);
          results.set(key, entry);
        }
      }
    }
    console.log(`\n${label}: ${ROUNDS} rounds, load average before ${before}, after ${loadAverage()}`);
    for (const [key, { gaps, own }] of results) {
      console.log(`${key}: longest frame gap ${summary(gaps)}; dialog answered to file ${summary(own)}`);
      console.log(`  gaps: ${gaps.map((gap) => gap.toFixed(0)).join(", ")}`);
    }
  } finally {
    for (const window of windows) await window.stop();
  }
}

const photo = await photoDataUrl();
console.log(`photo cover: ${((photo.length * 3) / 4 / 1e6).toFixed(1)} MB`);
await measureBook("400k book with a photo cover", (universe) => ({ ...universe, cover: photoCover(photo) }));
await measureBook("the same with the photo stored as its world map, map page off", (universe) => ({
  ...universe,
  cover: photoCover(photo),
  worldMap: { dataUrl: photo },
}));
