// Benchmark of how long the publishing page's exports hold the window, for two builds side by side: the
// generated 400,000-word universe with its default cover, the same with a photo of some 20 MB as the cover's
// picture, and the same book with that photo also stored as its world map (whose page is off, so no book contains it). Both builds' windows
// stay open; every format is exported once per round in each, the builds taking turns, first one then the
// other, so that the load of a shared machine falls on both alike. The document is saved before each export,
// so that no autosave copy falls into its frames.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/export_frame_gaps.mjs <build folder> [<other build folder>]
//
// Per build, book and format: the longest gap between two animation frames from the Export button to the file
// on disk (target 100 ms) and the time from the dialog's answer to the file, as median and range over the
// rounds (ROUNDS, default 3), with the load average before and after. Beside the whole, the longest gap of each
// phase: opening (the click until the dialog's window is mapped), use (until the dialog is answered and its
// window unmapped) and work (until the file is on disk and the button back), a gap counted in the phase in
// which it starts; the dialog's window is seen on the X screen (bench/windowMaps.mjs).

import { execFile } from "node:child_process";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { pickInFileDialog } from "../tests/e2e/native-dialogs.mjs";
import { longestGapsByPhase, watchedFrames, watchFrames } from "./frameWatch.mjs";
import { noisePhotoDataUrl } from "./noisePhoto.mjs";
import { clickWhenClickable, startWithGeneratedUniverse } from "./realWindow.mjs";
import { epochNow, watchWindowMaps } from "./windowMaps.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 3);
const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const FORMATS = [
  ["epub", 1],
  ["pdf", 2],
  ["docx", 3],
  ["md", 4],
];
const PHOTO_BYTES = 20_000_000;
const run = promisify(execFile);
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
  // The application runs in the driver's process group; its one visible X window is the main one.
  const { stdout: pid } = await run("pgrep", ["-g", String(window.driverPid), "-x", "fabulanos"]);
  const { stdout: id } = await run("xdotool", ["search", "--onlyvisible", "--pid", pid.trim()]);
  return { ...window, click, windowId: id.trim() };
}

const PHASES = ["opening", "use", "work"];

// One export through the page as a writer does it; the frames are counted from the click to the file on disk,
// and split into phases at the dialog's window mapped and unmapped (its answer).
async function exportOnce({ browser, click, home, windowId }, extension, card, name) {
  // A writer clicks in the active window, so the dialog takes the focus from it; the driver's clicks do not
  // activate it, and the other build's window may have the focus.
  await run("xdotool", ["windowactivate", "--sync", windowId]);
  await click(`.publish-format-card:nth-child(${card})`);
  // Saved first, so that the autosave copy of the changed document does not fall into the export's frames.
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".dirty-dot") === null), { timeout: 120_000 });
  await new Promise((wait) => setTimeout(wait, 500));
  const path = join(home, `${name}.${extension}`);
  rmSync(path, { force: true });
  await watchFrames(browser);
  const dialog = windowMaps.nextShown(epochNow());
  await click(".publish-export");
  await pickInFileDialog(path);
  const { time: mapped, gone } = await dialog;
  const answered = await gone;
  while (!existsSync(path)) await new Promise((wait) => setTimeout(wait, 5));
  const written = epochNow();
  await browser.waitUntil(() => browser.$(".publish-export").isEnabled(), { timeout: 300_000 });
  const { frames, marks } = await watchedFrames(browser);
  const phases = longestGapsByPhase(frames, [mapped, answered]);
  const sinceClick = (time) => (time - marks.click).toFixed(0);
  const long = frames.slice(1).flatMap((end, index) => (end - frames[index] > 100 ? [`${sinceClick(frames[index])}–${sinceClick(end)}`] : []));
  const moments = [
    ["dialog mapped", mapped],
    ["page inactive", marks.blur],
    ["answered", answered],
    ["page active", marks.focus],
    ["file", written],
  ].flatMap(([moment, time]) => (time === undefined ? [] : [`${moment} +${sinceClick(time)}`]));
  return { gap: Math.max(...phases), phases, own: written - answered, where: `${moments.join(", ")} ms after the click${long.length ? `; gaps over 100 ms: ${long.join(", ")}` : ""}` };
}

const phaseGaps = (phases) => phases.map((longest, phase) => `${PHASES[phase]} ${longest.toFixed(0)}`).join(", ");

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
          const entry = results.get(key) ?? { gaps: [], own: [], phases: PHASES.map(() => []) };
          const { gap, phases, own, where } = await exportOnce(window, extension, card, `${label.replace(/\W+/g, "-")}-${round}`);
          entry.gaps.push(gap);
          entry.own.push(own);
          phases.forEach((longest, phase) => entry.phases[phase].push(longest));
          console.log(
            `  round ${round + 1}, ${key}: longest frame gap ${gap.toFixed(0)} ms (${phaseGaps(phases)}), dialog to file ${own.toFixed(0)} ms (load ${loadAverage()})`,
          );
          console.log(`    ${where}`);
          results.set(key, entry);
        }
      }
    }
    console.log(`\n${label}: ${ROUNDS} rounds, load average before ${before}, after ${loadAverage()}`);
    for (const [key, { gaps, own, phases }] of results) {
      console.log(`${key}: longest frame gap ${summary(gaps)}; dialog answered to file ${summary(own)}`);
      console.log(`  gaps: ${gaps.map((gap) => gap.toFixed(0)).join(", ")}`);
      phases.forEach((longest, phase) => console.log(`  ${PHASES[phase]}: ${longest.map((gap) => gap.toFixed(0)).join(", ")}`));
    }
  } finally {
    for (const window of windows) await window.stop();
  }
}

const windowMaps = watchWindowMaps();
try {
  const photo = await photoDataUrl();
  console.log(`photo cover: ${((photo.length * 3) / 4 / 1e6).toFixed(1)} MB`);
  await measureBook("400k book", (universe) => universe);
  await measureBook("400k book with a photo cover", (universe) => ({ ...universe, cover: photoCover(photo) }));
  await measureBook("the same with the photo stored as its world map, map page off", (universe) => ({
    ...universe,
    cover: photoCover(photo),
    worldMap: { dataUrl: photo },
  }));
} finally {
  windowMaps.stop();
}
