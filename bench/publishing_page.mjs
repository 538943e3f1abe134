// Benchmark of the publishing page's exports in the real window, with the generated 400,000-word universe
// open: each format chosen on the Format step, the Export button pressed, the path typed into the native
// save dialog, and the file awaited on disk. Two figures per export: from the dialog's answer to the file
// on disk (the export's own work: assembly, host build, write), and from the click to the file (with the
// dialog's own time). Beside them the longest gap between two frames while the export ran.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
//     sh tests/e2e/with-window-manager.sh node bench/publishing_page.mjs <build folder>
//
// Then the EPUB again with a photo of some 20 MB embedded as the cover's picture (the window started afresh
// with that cover): click to file and the longest frame gap, target 100 ms.
//
// Targets, click to file: EPUB 2 s, PDF 2 s, DOCX 1.5 s, Markdown 0.5 s. Prints the median and the slowest.

import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { pickInFileDialog } from "../tests/e2e/native-dialogs.mjs";
import { startWithGeneratedUniverse } from "./realWindow.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 3);
const FORMATS = [
  ["epub", 1],
  ["pdf", 2],
  ["docx", 3],
  ["md", 4],
];

const PHOTO_COVER_BYTES = 20_000_000;

let { browser, stop, home } = await startWithGeneratedUniverse(process.argv[2] ?? "build");

function report(label, values) {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms`);
}

async function click(selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 60_000 });
  await element.click();
}

// Counts the longest gap between two animation frames from now until asked.
const watchFrames = () =>
  browser.execute(() => {
    const watch = { longest: 0, last: performance.now(), running: true };
    const frame = (now) => {
      watch.longest = Math.max(watch.longest, now - watch.last);
      watch.last = now;
      if (watch.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    globalThis.frameWatch = watch;
  });
const longestFrame = () =>
  browser.execute(() => {
    globalThis.frameWatch.running = false;
    return globalThis.frameWatch.longest;
  });

async function openFormatStep() {
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  await click('.top-bar :is([aria-label="Publish"], [aria-label="Publicar"])');
  await click(".publish-rail-item:nth-child(4)");
}

async function exportOnce(extension, card, name, result) {
  await click(`.publish-format-card:nth-child(${card})`);
  const path = join(home, `${name}.${extension}`);
  rmSync(path, { force: true });
  await watchFrames();
  const clicked = performance.now();
  await click(".publish-export");
  await pickInFileDialog(path);
  const answered = performance.now();
  while (!existsSync(path)) await new Promise((wait) => setTimeout(wait, 5));
  const written = performance.now();
  await browser.waitUntil(() => browser.$(".publish-export").isEnabled(), { timeout: 120_000 });
  result.export.push(written - answered);
  result.total.push(written - clicked);
  result.frames.push(await longestFrame());
}

// A JPEG of noise, which compresses as little as a detailed photo, of about `bytes` as a data URL.
const photoDataUrl = (bytes) =>
  browser.execute((bytes) => {
    const side = Math.round(Math.sqrt(bytes / 0.8));
    const canvas = Object.assign(document.createElement("canvas"), { width: side, height: side });
    const context = canvas.getContext("2d");
    const pixels = context.createImageData(side, side);
    for (let index = 0; index < pixels.data.length; index++) pixels.data[index] = index % 4 === 3 ? 255 : Math.random() * 256;
    context.putImageData(pixels, 0, 0);
    return canvas.toDataURL("image/jpeg", 0.9);
  }, bytes);

try {
  await openFormatStep();
  const results = {};
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const [extension, card] of FORMATS) {
      await exportOnce(extension, card, `book-${round}`, (results[extension] ??= { export: [], total: [], frames: [] }));
    }
  }
  console.log(`load average: ${readFileSync("/proc/loadavg", "utf8").trim()}`);
  for (const [extension, { export: own, total, frames }] of Object.entries(results)) {
    report(`${extension}, dialog answered to file on disk`, own);
    report(`${extension}, click to file on disk (dialog included)`, total);
    report(`${extension}, longest frame gap while exporting`, frames);
  }

  const dataUrl = await photoDataUrl(PHOTO_COVER_BYTES);
  await stop();
  ({ browser, stop, home } = await startWithGeneratedUniverse(process.argv[2] ?? "build", (universe) => ({
    ...universe,
    cover: {
      ratio: 1.6,
      background: { kind: "image", dataUrl },
      texts: [{ id: "title", x: 0.5, y: 0.34, align: "center", size: 0.09, color: "#ffffff", visible: true }],
    },
  })));
  await browser.setTimeout({ script: 300_000 });
  await openFormatStep();
  const photo = { export: [], total: [], frames: [] };
  for (let round = 0; round < ROUNDS; round += 1) await exportOnce("epub", 1, `photo-${round}`, photo);
  console.log(`load average: ${readFileSync("/proc/loadavg", "utf8").trim()}`);
  const megabytes = ((dataUrl.length * 3) / 4 / 1e6).toFixed(1);
  report(`epub with a ${megabytes} MB photo cover, click to file on disk (dialog included)`, photo.total);
  report(`epub with a ${megabytes} MB photo cover, longest frame gap while exporting`, photo.frames);
} finally {
  await stop();
}
