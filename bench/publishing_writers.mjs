// Benchmark of the four book writers in the real window, on the generated 400,000-word universe of
// bench/ui/generateUniverse.ts: from the universe to the finished file's bytes, including the host's
// build (EPUB, PDF, DOCX) and the bytes' way back to the page.
//
//   dbus-run-session -- xvfb-run -a node bench/publishing_writers.mjs <build folder>
//
// Targets: EPUB 1.5 s, PDF 1.5 s, DOCX 1 s, Markdown 0.3 s. Prints the median and the slowest of five rounds.

import { readFileSync } from "node:fs";
import { loadIntoPage, pageBundle } from "../tests/e2e/page-bundle.mjs";
import { reportTimes, startRealWindow } from "./real-window.mjs";

const ROUNDS = 5;

const { browser, close } = await startRealWindow(process.argv[2]);
try {
  await loadIntoPage(browser, await pageBundle("bench/ui/publishingWritersPage.ts"));
  await browser.setTimeout({ script: 600_000 });
  const results = await browser.executeAsync((rounds, done) => {
    globalThis.timeWriters(rounds).then(done, (error) => done({ error: String(error) }));
  }, ROUNDS);
  if (results.error) throw new Error(results.error);
  console.log(`load average: ${readFileSync("/proc/loadavg", "utf8").trim()}`);
  for (const [format, { times, buildTimes, bytes }] of Object.entries(results)) {
    reportTimes(`${format} (${(bytes / 1048576).toFixed(1)} MB), universe to bytes`, times);
    reportTimes(`${format}, building the request or text alone`, buildTimes);
  }
} finally {
  await close();
}
