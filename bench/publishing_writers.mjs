// Benchmark of the four book writers in the real window, on the generated 400,000-word universe of
// bench/ui/generateUniverse.ts: from the universe to the finished file's bytes, including the host's build (EPUB,
// PDF, DOCX) and the bytes' way back to the page, split into the page's book build, the writer, the request's
// encoding and the host call. Each build folder gets a window of its own, with the page code of its own source
// tree; the windows take turns round by round, which one goes first alternating, so that the load of a shared
// machine falls on all alike.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" node bench/publishing_writers.mjs \
//     <build folder>... [--rounds N]
//
// Per build and format: median and range of every step, with the load average; whether the builds wrote the
// same bytes (a PDF's /ID and an EPUB's package document apart, which differ on every build); and, for the EPUB
// and the DOCX, whether every entry reads back the same once inflated. Each window's host process identifier is
// printed at the start, so that a profiler can be attached to it (`perf record -p`).
//
// Goals: PDF 300 ms, EPUB 600 ms, DOCX 400 ms, Markdown 130 ms from the universe to the bytes.

import { mkdtempSync, readdirSync, readFileSync, readlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { loadIntoPage, pageBundle } from "../tests/e2e/page-bundle.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const argumentsGiven = process.argv.slice(2);
const roundsAt = argumentsGiven.indexOf("--rounds");
const ROUNDS = roundsAt === -1 ? 5 : Number(argumentsGiven[roundsAt + 1]);
const FOLDERS = argumentsGiven.filter((_, index) => roundsAt === -1 || (index !== roundsAt && index !== roundsAt + 1)).map((folder) => resolve(folder));
if (FOLDERS.length === 0) throw new Error("usage: publishing_writers.mjs <build folder>... [--rounds N]");
const STEPS = ["book", "build", "encode", "host", "total"];

const root = fileURLToPath(new URL("..", import.meta.url));
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const sourceOf = (folder) => /^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$/m.exec(readFileSync(join(folder, "CMakeCache.txt"), "utf8"))[1];

// One page entry per source tree: its writers and its bridge, handed to this tree's timing code.
const entries = mkdtempSync(join(tmpdir(), "fabulanos-publishing-writers-"));
function entryOf(folder, index) {
  const tree = sourceOf(folder);
  const from = (path) => JSON.stringify(join(tree, path));
  const path = join(entries, `writers${index}.ts`);
  writeFileSync(
    path,
    [
      `import { defaultPublishSettings } from ${from("ui/features/publishing/model/defaultPublishSettings")};`,
      `import { bookContext } from ${from("ui/features/publishing/writers/shared/BookContext")};`,
      `import { buildDocxEntries, buildEpubRequest, buildPdfSpec, renderMarkdownBook } from ${from("ui/features/publishing/writers")};`,
      `import { encodeJsonWithByteArrays } from ${from("ui/host/byteArrayCodec")};`,
      `import { callHostForByteArrayWithEncodedArguments } from ${from("ui/host/hostTransport")};`,
      `import ${JSON.stringify(join(root, "bench/ui/publishingWritersPage"))};`,
      "Object.assign(globalThis, { benchWriters: { defaultPublishSettings, bookContext, buildDocxEntries, buildEpubRequest,",
      "  buildPdfSpec, renderMarkdownBook, encodeJsonWithByteArrays, callHostForByteArrayWithEncodedArguments } });",
    ].join("\n"),
  );
  return path;
}

// The application's process among those of the driver's process group.
function hostProcessOf(driverPid, binary) {
  for (const name of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      const group = readFileSync(`/proc/${name}/stat`, "utf8").split(") ")[1].split(" ")[2];
      if (Number(group) === driverPid && readlinkSync(`/proc/${name}/exe`) === binary) return Number(name);
    } catch {
      // A process that ended meanwhile.
    }
  }
  return undefined;
}

const windows = [];
try {
  for (const [index, folder] of FOLDERS.entries()) {
    const window = await startRealWindow(folder, benchmarkHome());
    windows.push(window);
    await loadIntoPage(window.browser, await pageBundle(entryOf(folder, index)));
    await window.browser.setTimeout({ script: 600_000 });
    const { binary } = JSON.parse(readFileSync(join(folder, "e2e", "settings.json"), "utf8"));
    console.log(`${index}: ${folder} (source ${sourceOf(folder)}), host process ${hostProcessOf(window.driverPid, binary)}`);
  }
  const runs = FOLDERS.map(() => ({}));
  const digests = FOLDERS.map(() => ({}));
  const contents = FOLDERS.map(() => ({}));
  for (let round = 0; round < ROUNDS; round++) {
    const order = FOLDERS.map((_, index) => (index + round) % FOLDERS.length);
    for (const index of order) {
      const result = await windows[index].browser.executeAsync((done) => {
        globalThis.timeWriterRound(globalThis.benchWriters).then(done, (error) => done({ error: String(error) }));
      });
      if (result.error) throw new Error(result.error);
      for (const [format, run] of Object.entries(result)) {
        runs[index][format] ??= Object.fromEntries(STEPS.map((step) => [step, []]));
        for (const step of STEPS) runs[index][format][step].push(run[step]);
        digests[index][format] = `${run.digest} (${(run.bytes / 1048576).toFixed(2)} MB from a request of ${(run.requestBytes / 1048576).toFixed(2)} MB)`;
        if (run.contents) contents[index][format] = run.contents;
      }
      const totals = Object.entries(result).map(([format, run]) => `${format} ${run.total.toFixed(0)}`);
      console.log(`round ${round + 1}, build ${index}: ${totals.join(", ")} ms   (load ${loadAverage()})`);
    }
  }
  const figure = (values) => {
    if (values.includes(null)) return "—";
    const sorted = [...values].sort((a, b) => a - b);
    return `${sorted[sorted.length >> 1].toFixed(0)} (${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)})`;
  };
  console.log(`\nmedian (range) in ms over ${ROUNDS} runs; load average at the end: ${loadAverage()}`);
  console.log(["format", "build", ...STEPS].join("\t"));
  for (const format of Object.keys(runs[0])) {
    FOLDERS.forEach((_, index) => {
      console.log([format, index, ...STEPS.map((step) => figure(runs[index][format][step]))].join("\t"));
    });
  }
  const compare = (byBuild, format, same, different) => {
    const written = [...new Set(byBuild.map((byFormat) => byFormat[format]))];
    const builds = written.map((digest) => `builds ${byBuild.flatMap((byFormat, index) => (byFormat[format] === digest ? [index] : [])).join(", ")}: ${digest}`);
    console.log(`${format}: ${written.length === 1 ? same : different}; ${builds.join("; ")}`);
  };
  for (const format of Object.keys(digests[0])) compare(digests, format, "the same bytes from every build", "DIFFERENT bytes");
  for (const format of Object.keys(contents[0])) compare(contents, format, "every entry reads back the same from every build", "DIFFERENT entries");
} finally {
  for (const window of windows) await window.stop();
}
process.exit(0);
