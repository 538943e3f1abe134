// Benchmark of saving big documents and of the web process's memory at rest, for two builds side by side: the
// 20 MB universe (that of bench/bigDocuments.mjs with a noise photo as its world map, made in a window of the
// first build), and the same with 20 saved versions of its long chapter.
// Each round opens the document afresh in each build's window, the builds taking turns and the first of them
// alternating from round to round, so that the load of a shared machine falls on both alike.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/save_and_memory.mjs <old build folder> <new build folder>
//
// Per build and document, over the rounds (ROUNDS, default 3): the web process's resident and proportional
// memory once the opened world has been left alone for a while (and again once the saves are done), the host
// process's resident memory at the same moments and its peak (VmHWM) until then; for the universe without versions, before
// any save, the host's peak while its EPUB, its PDF and its Markdown are exported through the publishing page and
// the native dialog, one after the other (the peak set back before each); and Ctrl+S after a one-word edit in the long
// chapter (to the unsaved mark gone, the written file read back as holding the word; also to the first frame shown
// without the mark) with the longest frame gap meanwhile, the first save after opening apart from the later ones
// (SAVES per round, default 3).

import { execFile } from "node:child_process";
import { existsSync, readFileSync, readdirSync, readlinkSync, realpathSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { pickInFileDialog } from "../tests/e2e/native-dialogs.mjs";
import { benchmarkDocument, versionedDocument, withWorldMapPhoto } from "./bigDocuments.mjs";
import { noisePhotoDataUrl, WORLD_MAP_PHOTO_BYTES } from "./noisePhoto.mjs";
import { benchmarkHome, clickWhenClickable, startRealWindow } from "./realWindow.mjs";
import { caretMidChapter, clickAndWaitPainted, timedSave } from "./windowSteps.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 3);
const SAVES = Number(process.env.SAVES ?? 3);
const SETTLE_MS = 15_000;
const BUILDS = process.argv.slice(2);
if (BUILDS.length === 0) throw new Error("usage: save_and_memory.mjs <old build folder> <new build folder>");
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const processes = () => readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map(Number);
const readOr = (path, otherwise) => {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return otherwise;
  }
};
const exeOf = (pid) => {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return "";
  }
};
const parentOf = (pid) => Number(readOr(`/proc/${pid}/stat`, ") ? 0").split(") ").at(-1).split(" ")[1]);

const descendsFrom = (pid, ancestor) => {
  for (let parent = parentOf(pid); parent > 1; parent = parentOf(parent)) if (parent === ancestor) return true;
  return false;
};

// The host process of the application of `binary` that the driver (or the bus session it runs in) started, and
// its web process.
function processesOf(driverPid, binary) {
  const apps = processes().filter((pid) => exeOf(pid) === binary && descendsFrom(pid, driverPid));
  if (apps.length !== 1) throw new Error(`expected one process of ${binary}, found ${apps.length}`);
  const web = processes().filter((pid) => parentOf(pid) === apps[0] && exeOf(pid).endsWith("WebKitWebProcess"));
  if (web.length !== 1) throw new Error(`expected one web process of ${binary}, found ${web.length}`);
  return { hostProcess: apps[0], webProcess: web[0] };
}

const kilobytes = (text, field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB$`, "m").exec(text)[1]);
const memoryOf = (pid) => ({
  rss: kilobytes(readFileSync(`/proc/${pid}/status`, "utf8"), "VmRSS") / 1024,
  pss: kilobytes(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"), "Pss") / 1024,
});

const peakOf = (pid) => kilobytes(readFileSync(`/proc/${pid}/status`, "utf8"), "VmHWM") / 1024;
// Sets the process's peak back to what it holds now.
const resetPeak = (pid) => writeFileSync(`/proc/${pid}/clear_refs`, "5");

// The books whose host peaks are measured, by their format card on the publishing page.
const BOOKS = [
  ["epub", 1],
  ["pdf", 2],
  ["md", 4],
];
const run = promisify(execFile);

// Exports every book of BOOKS through the publishing page, as a writer does, and answers the host's peak during
// each; back on the writing page at the end.
async function bookPeaks(browser, hostProcess, home) {
  const click = (selector) => clickWhenClickable(browser, selector);
  const publish = '.top-bar :is([aria-label="Publish"], [aria-label="Publicar"])';
  await click(publish);
  await click(".publish-rail-item:nth-child(4)");
  const { stdout: windowId } = await run("xdotool", ["search", "--onlyvisible", "--pid", String(hostProcess)]);
  const peaks = {};
  for (const [extension, card] of BOOKS) {
    await click(`.publish-format-card:nth-child(${card})`);
    const path = join(home, `livro.${extension}`);
    // The dialog takes the focus from the active window, as it does from a writer's.
    await run("xdotool", ["windowactivate", "--sync", windowId.trim()]);
    resetPeak(hostProcess);
    await click(".publish-export");
    await pickInFileDialog(path);
    while (!existsSync(path)) await new Promise((wait) => setTimeout(wait, 5));
    await browser.waitUntil(() => browser.$(".publish-export").isEnabled(), { timeout: 300_000 });
    peaks[extension] = peakOf(hostProcess);
  }
  await click(publish);
  return peaks;
}

const worldShown = () => [...document.querySelectorAll(".universe-name")].some((node) => node.textContent.length > 0);

async function openWindow(folder, path) {
  const { binary } = JSON.parse(readFileSync(join(resolve(folder), "e2e", "settings.json"), "utf8"));
  const home = benchmarkHome();
  const window = await startRealWindow(folder, home, [path]);
  const { browser } = window;
  const click = (selector) => clickWhenClickable(browser, selector);
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  await browser.waitUntil(() => browser.execute(worldShown), { timeout: 120_000, interval: 50 });
  return { ...window, home, ...processesOf(window.driverPid, realpathSync(binary)) };
}

// A one-word edit in the long chapter, then Ctrl+S to the unsaved mark gone; the file must hold the word.
async function saveAfterEdit(browser, path, word) {
  await browser.keys([" ", ...word]);
  await (await browser.$(".dirty-dot")).waitForDisplayed({ timeout: 10_000 });
  const save = await timedSave(browser);
  if (!readFileSync(path, "utf8").includes(word)) throw new Error(`the saved file lacks ${word}`);
  return save;
}

async function oneRound(folder, document, round) {
  const path = join(benchmarkHome(), "grande.fabulano");
  writeFileSync(path, document.text);
  const { browser, stop, webProcess, hostProcess, home } = await openWindow(folder, path);
  try {
    await new Promise((wait) => setTimeout(wait, SETTLE_MS));
    const memory = memoryOf(webProcess);
    const hostMemory = { ...memoryOf(hostProcess), peak: peakOf(hostProcess) };
    const books = document.books ? await bookPeaks(browser, hostProcess, home) : {};
    await clickAndWaitPainted(browser, ".chapter-row-title", document.longTitle, document.longBlocks);
    await caretMidChapter(browser);
    const saves = [];
    for (let save = 0; save < SAVES; save++) saves.push(await saveAfterEdit(browser, path, `palavra${round}x${save}`));
    await new Promise((wait) => setTimeout(wait, SETTLE_MS));
    return { memory, hostMemory, books, saves, savedMemory: memoryOf(webProcess), savedHostMemory: memoryOf(hostProcess) };
  } finally {
    await stop();
  }
}

const range = (values, unit) => {
  const sorted = [...values].sort((a, b) => a - b);
  const figure = (value) => `${value.toFixed(0)} ${unit}`;
  return `median ${figure(sorted[sorted.length >> 1])}, range ${figure(sorted[0])}–${figure(sorted.at(-1))}`;
};

async function measureDocument(label, document) {
  const results = new Map(BUILDS.map((folder) => [folder, []]));
  const before = loadAverage();
  for (let round = 0; round < ROUNDS; round++) {
    for (const folder of round % 2 === 0 ? BUILDS : [...BUILDS].reverse()) {
      const result = await oneRound(folder, document, round);
      results.get(folder).push(result);
      const saves = result.saves
        .map((save) => `${save.ms.toFixed(0)} ms (shown at ${save.shownMs.toFixed(0)}, gap ${save.gap.toFixed(0)})`)
        .join(", ");
      console.log(
        `  ${label}, round ${round + 1}, ${folder}: web process ${result.memory.rss.toFixed(0)} MiB resident, ` +
          `${result.memory.pss.toFixed(0)} MiB proportional, after the saves ${result.savedMemory.rss.toFixed(0)} / ` +
          `${result.savedMemory.pss.toFixed(0)} MiB; host process ${result.hostMemory.rss.toFixed(0)} MiB resident ` +
          `(peak ${result.hostMemory.peak.toFixed(0)})${Object.entries(result.books).map(([book, peak]) => `, peak during the ${book} ${peak.toFixed(0)}`).join("")}, after the saves ` +
          `${result.savedHostMemory.rss.toFixed(0)} MiB; saves ${saves}   (load ${loadAverage()})`,
      );
    }
  }
  console.log(`\n${label}: ${ROUNDS} rounds, load average before ${before}, after ${loadAverage()}`);
  for (const [folder, rounds] of results) {
    const firsts = rounds.map((result) => result.saves[0]);
    const laters = rounds.flatMap((result) => result.saves.slice(1));
    console.log(`${folder}:`);
    console.log(`  web process at rest: resident ${range(rounds.map((result) => result.memory.rss), "MiB")}; proportional ${range(rounds.map((result) => result.memory.pss), "MiB")}`);
    console.log(`  web process at rest after the saves: resident ${range(rounds.map((result) => result.savedMemory.rss), "MiB")}; proportional ${range(rounds.map((result) => result.savedMemory.pss), "MiB")}`);
    console.log(`  host process at rest: resident ${range(rounds.map((result) => result.hostMemory.rss), "MiB")}; after the saves ${range(rounds.map((result) => result.savedHostMemory.rss), "MiB")}`);
    console.log(`  host process's peak until at rest: ${range(rounds.map((result) => result.hostMemory.peak), "MiB")}`);
    for (const [book] of document.books ? BOOKS : []) {
      console.log(`  host process's peak while the ${book} is exported: ${range(rounds.map((result) => result.books[book]), "MiB")}`);
    }
    const figures = (saves) =>
      `${range(saves.map((save) => save.ms), "ms")}; shown ${range(saves.map((save) => save.shownMs), "ms")}; ` +
      `longest gap ${range(saves.map((save) => save.gap), "ms")}`;
    console.log(`  first save after opening: ${figures(firsts)}`);
    if (laters.length > 0) console.log(`  later saves: ${figures(laters)}`);
  }
  console.log("");
}

// The world map's photo, made by the engine itself.
async function worldMapPhoto(folder) {
  const { browser, stop } = await startRealWindow(folder, benchmarkHome());
  try {
    await browser.setTimeout({ script: 300_000 });
    return await browser.execute(noisePhotoDataUrl, WORLD_MAP_PHOTO_BYTES);
  } finally {
    await stop();
  }
}

const { universe: bare } = await benchmarkDocument();
const universe = { ...bare, worldMap: { dataUrl: await worldMapPhoto(BUILDS[0]) } };
const text = await withWorldMapPhoto(bare, universe.worldMap.dataUrl);
const shape = { longTitle: universe.chapters[0].title, longBlocks: universe.chapters[0].content.content.length };
const megabytes = (value) => `${(Buffer.byteLength(value) / 1e6).toFixed(0)} MB`;
await measureDocument(`${megabytes(text)} universe`, { ...shape, text, books: true });
const versioned = await versionedDocument(universe);
await measureDocument(`${megabytes(versioned)} universe with 20 versions of the long chapter`, { ...shape, text: versioned });
process.exit(0);
