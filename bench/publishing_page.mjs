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
import { longestFrame, watchFrames } from "./frameWatch.mjs";
import { noisePhotoDataUrl } from "./noisePhoto.mjs";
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
  await watchFrames(browser);
  const clicked = performance.now();
  await click(".publish-export");
  await pickInFileDialog(path);
  const answered = performance.now();
  while (!existsSync(path)) await new Promise((wait) => setTimeout(wait, 5));
  const written = performance.now();
  await browser.waitUntil(() => browser.$(".publish-export").isEnabled(), { timeout: 120_000 });
  result.export.push(written - answered);
  result.total.push(written - clicked);
  result.frames.push(await longestFrame(browser));
}

const photoDataUrl = (bytes) => browser.execute(noisePhotoDataUrl, bytes);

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
