// Benchmark of the first edit of a document of 40 MB as the host answers it, with and without the host's read of
// the opened file's bytes again started ahead, the two taking turns in one window: the edit's request from the page
// to its answer. The page reads the document keeping it for its first edit, as an opening does; the read ahead
// starts AHEAD_MS (default 200) before the edit is sent, about what a save's own work takes before it sends its edit.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/first_edit_read_ahead.mjs <build folder> [rounds]

import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { dataPath } from "../tests/e2e/host-call.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const [folder, rounds = "8"] = process.argv.slice(2);
const AHEAD_MS = Number(process.env.AHEAD_MS ?? 200);
const BYTES = 40_000_000;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

// In the page: the read kept as `id`, the fingerprint's making awaited, the read ahead if asked, then the edit
// (the whole base and one byte more) timed.
async function firstEdit(path, id, length, ahead, aheadMs) {
  const call = (name, headers, body) => fetch(`ipc://localhost/${name}`, { method: "POST", headers, body });
  const json = { "Content-Type": "application/json" };
  await (await call("fileService.readText", { ...json, "Fabulanos-Keep-As": id }, JSON.stringify({ path }))).text();
  await new Promise((wait) => setTimeout(wait, 2000));
  if (ahead) await call("fileService.readEditBaseAhead", json, JSON.stringify({ path }));
  await new Promise((wait) => setTimeout(wait, aheadMs));
  const headers = { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path), "Fabulanos-Keep-As": `${id}-e` };
  const start = performance.now();
  const answer = await call("fileService.writeEdit", headers, `${JSON.stringify({ base: id, length, steps: [[0, length], 1] })}\n!`);
  if (!answer.ok) throw new Error(await answer.text());
  return performance.now() - start;
}

const { browser, stop } = await startRealWindow(folder, benchmarkHome());
try {
  await browser.setTimeout({ script: 120_000 });
  const path = await dataPath(browser, "grande.fabulano");
  mkdirSync(dirname(path), { recursive: true });
  const text = "Era uma vez um mundo de muitas palavras. ".repeat(Math.ceil(BYTES / 41)).slice(0, BYTES);
  const times = { without: [], with: [] };
  const before = loadAverage();
  for (let round = 0; round < Number(rounds); round++) {
    for (const ahead of round % 2 === 0 ? [false, true] : [true, false]) {
      writeFileSync(path, text);
      const ms = await browser.execute(firstEdit, path, `r${round}${ahead}`, BYTES, ahead, AHEAD_MS);
      if (readFileSync(path, "utf8") !== `${text}!`) throw new Error("the edit wrote another text");
      times[ahead ? "with" : "without"].push(ms);
    }
  }
  const figure = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `median ${sorted[sorted.length >> 1].toFixed(0)} ms, range ${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)} ms`;
  };
  console.log(`${rounds} rounds of a first edit of ${BYTES / 1e6} MB, load average before ${before}, after ${loadAverage()}`);
  console.log(`  read again when the edit arrives: ${figure(times.without)}`);
  console.log(`  read again ${AHEAD_MS} ms ahead: ${figure(times.with)}`);
} finally {
  await stop();
}
process.exit(0);
