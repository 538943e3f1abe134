// Benchmark of big work in the real window: the 400,000-word universe of the store's benchmark, whose first
// chapter is made 50,000 words long in 1,000 paragraphs with 10 headings and 100 mention chips.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/big_work_in_window.mjs <build folder> [rounds]
//
// Measures, as a writer meets them: the start with the document on the command line (from the moment the
// driver's launcher hands over to the application, and from page start, to the world's name on screen), opening
// the long chapter from the sidebar and leaving it for another (click to the text painted), one typed character
// in it (key to the next frame), a save after a one-word edit (Ctrl+S to the unsaved mark gone) with the longest
// frame gap meanwhile, the longest frame gap while the autosave copy is written, the same save with 20 saved
// versions of the long chapter, and build_pdf and export_epub called through the page's own transport with peak
// memory of the host and the web process. Prints the load average and the runs beside the figures. To measure
// another build against the same universe, BENCH_TRANSPORT names the folder of that build's ui/host sources.

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { remote } from "webdriverio";
import { VERSIONS, benchmarkDocument, versionedDocument } from "./bigDocuments.mjs";
import { launcher } from "./launcher.mjs";
import {
  FRAME_GAPS,
  PAINTED,
  caretMidChapter,
  clickAndWaitPainted,
  keysToNextFrame,
  savesAfterOneWordEdits,
} from "./windowSteps.mjs";

const root = fileURLToPath(new URL("..", import.meta.url));
const buildFolder = resolve(process.argv[2] ?? "build");
const ROUNDS = Number(process.argv[3] ?? 3);
const KEYS = 40;
const AUTOSAVE_WAIT_MS = 35_000;
const { binary } = JSON.parse(readFileSync(join(buildFolder, "e2e", "settings.json"), "utf8"));
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

// The page's own transport, bundled so that the builders' calls go through the code the product runs.
async function transportBundle() {
  const output = await build({
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      minify: false,
      lib: {
        entry: join(process.env.BENCH_TRANSPORT ?? join(root, "ui/host"), "invokeHostCommand.ts"),
        formats: ["iife"],
        name: "benchTransport",
      },
    },
  });
  return output[0].output[0].code;
}

// ---- the processes ----

function freePort() {
  return new Promise((done) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

function childrenOf(pid) {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((name) => {
      try {
        return Number(readFileSync(`/proc/${name}/stat`, "utf8").split(") ").at(-1).split(" ")[1]) === pid;
      } catch {
        return false;
      }
    })
    .map(Number);
}

const exeOf = (pid) => {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return "";
  }
};

const statusField = (pid, field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB$`, "m").exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
const resetPeak = (pid) => writeFileSync(`/proc/${pid}/clear_refs`, "5");

async function startSession(port, args) {
  return remote({
    hostname: "127.0.0.1",
    port,
    logLevel: "error",
    connectionRetryCount: 0,
    // A builder's call on a loaded machine can outlast the two-minute default.
    connectionRetryTimeout: 600_000,
    capabilities: { "webkitgtk:browserOptions": { binary: launch.path, args: ["--automation", ...args] } },
  });
}

// ---- in the page ----

const saveFigures = (saves) =>
  `median ${ms(median(saves.map((save) => save.ms)))} (${saves.map((save) => ms(save.ms)).join(", ")}), ` +
  `longest frame gap ${ms(Math.max(...saves.map((save) => save.gap)))}, ${saves.length} runs`;

// ---- figures ----

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => sorted(values)[Math.min(values.length - 1, Math.floor(q * values.length))];
const median = (values) => quantile(values, 0.5);
const ms = (value) => `${value.toFixed(0)} ms`;
const documentMegabytes = (text) => `${(Buffer.byteLength(text) / 1e6).toFixed(0)} MB`;
const figures = [];
const report = (work, value) => {
  figures.push([work, value]);
  console.log(`${work}: ${value}   (load ${loadAverage()})`);
};

// ---- the run ----

const home = mkdtempSync(join(tmpdir(), "fabulanos-big-work-"));
const launch = launcher(home, binary);
const path = join(home, "grande.fabulano");
const documentText = await benchmarkDocument();
writeFileSync(path, documentText.text);
const { universe } = documentText;
const longTitle = universe.chapters[0].title;
const otherTitle = universe.chapters[1].title;
console.log(
  `universe: ${(documentText.text.length / 1e6).toFixed(1)} million characters, ${universe.chapters.length} chapters, ` +
    `${universe.entities.length} entities; long chapter ${universe.chapters[0].content.content.length} blocks`,
);

const port = await freePort();
const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
  env: { ...process.env, HOME: home },
  stdio: "ignore",
});
await new Promise((wait) => setTimeout(wait, 1000));

try {
  // A first start accepts the consent screen and the tour, so that later starts show the world at once.
  let browser = await startSession(port, [path]);
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".consent-actions .form-button-primary") !== null), { timeout: 30_000 });
  await (await browser.$(".consent-actions .form-button-primary")).click();
  await (await browser.$(".onboarding-skip")).waitForClickable({ timeout: 30_000 });
  await (await browser.$(".onboarding-skip")).click();
  await browser.deleteSession();

  const starts = [];
  for (let round = 0; round < ROUNDS; round++) {
    browser = await startSession(port, [path]);
    const shown = await browser.executeAsync((done) => {
      const met = () => [...document.querySelectorAll(".universe-name")].some((node) => node.textContent.length > 0);
      const seen = () => done({ page: performance.now(), origin: performance.timeOrigin, already: false });
      if (met()) return done({ page: performance.now(), origin: performance.timeOrigin, already: true });
      const observer = new MutationObserver(() => {
        if (!met()) return;
        observer.disconnect();
        seen();
      });
      observer.observe(document, { subtree: true, childList: true, characterData: true });
    });
    const fromProcess = shown.origin + shown.page - launch.spawnedAtEpochMs();
    starts.push({ fromProcess, fromPage: shown.page, already: shown.already });
    if (round < ROUNDS - 1) await browser.deleteSession();
  }
  report(
    "start with the universe on the command line → world name shown",
    `median ${ms(median(starts.map((start) => start.fromProcess)))} from process start, ` +
      `${ms(median(starts.map((start) => start.fromPage)))} from page start` +
      (starts.some((start) => start.already) ? " (an upper bound: shown before the driver looked)" : "") +
      `, ${starts.length} runs`,
  );

  const longBlocks = universe.chapters[0].content.content.length;
  const otherBlocks = universe.chapters[1].content.content.length;
  const opens = [];
  const leaves = [];
  for (let round = 0; round < ROUNDS; round++) {
    opens.push(await clickAndWaitPainted(browser, ".chapter-row-title", longTitle, longBlocks));
    leaves.push(await clickAndWaitPainted(browser, ".chapter-row-title", otherTitle, otherBlocks));
  }
  report("open the 50,000-word chapter from the sidebar (click → text painted)", `median ${ms(median(opens))} (${opens.map(ms).join(", ")})`);
  report("leave it for another chapter", `median ${ms(median(leaves))} (${leaves.map(ms).join(", ")})`);

  await clickAndWaitPainted(browser, ".chapter-row-title", longTitle, longBlocks);
  await caretMidChapter(browser);
  const keys = await keysToNextFrame(browser, KEYS);
  report(
    "one typed character in it: key → next frame",
    `p50 ${ms(quantile(keys, 0.5))}, p95 ${ms(quantile(keys, 0.95))}, worst ${ms(Math.max(...keys))} over ${keys.length} keys, 1 run`,
  );

  report(
    `save after a one-word edit, ${documentMegabytes(documentText.text)} document (Ctrl+S → unsaved mark off)`,
    saveFigures(await savesAfterOneWordEdits(browser, ROUNDS)),
  );

  // The autosave copy is written every 30 s while the document is unsaved: one write falls in this wait.
  await browser.keys([" ", "m", "a", "r"]);
  await browser.execute(`${FRAME_GAPS} window.benchGaps.start();`);
  await new Promise((wait) => setTimeout(wait, AUTOSAVE_WAIT_MS));
  report(
    `autosave copy of the unsaved ${documentMegabytes(documentText.text)} document: longest frame gap over ${AUTOSAVE_WAIT_MS / 1000} s`,
    ms(await browser.execute(() => window.benchGaps.stop())),
  );

  await browser.deleteSession();
  const versioned = await versionedDocument(universe);
  const versionedPath = join(home, "versoes.fabulano");
  writeFileSync(versionedPath, versioned);
  browser = await startSession(port, [versionedPath]);
  await browser.waitUntil(
    () => browser.execute(() => [...document.querySelectorAll(".universe-name")].some((node) => node.textContent.length > 0)),
    { timeout: 60_000, interval: 50 },
  );
  await clickAndWaitPainted(browser, ".chapter-row-title", longTitle, longBlocks);
  await caretMidChapter(browser);
  report(
    `save after a one-word edit with ${VERSIONS} saved versions of the long chapter, ${documentMegabytes(versioned)} document`,
    saveFigures(await savesAfterOneWordEdits(browser, ROUNDS)),
  );
  const app = childrenOf(driver.pid).find((pid) => exeOf(pid) === binary);
  const webProcess = childrenOf(app).find((pid) => exeOf(pid).endsWith("WebKitWebProcess"));

  await browser.execute(`${await transportBundle()}; window.benchTransport = benchTransport;`);
  const pdfs = [];
  for (let round = 0; round < ROUNDS; round++) {
    pdfs.push(
      await browser.executeAsync((done) => {
        const words = "a o de que e do da em um para com não uma os no se na por mais as dos como mas ao ele das à".split(" ");
        let seed = 7;
        const text = (count) =>
          Array.from({ length: count }, () => words[(seed = (seed * 1103515245 + 12345) % 2147483648) % words.length]).join(" ");
        const blocks = [{ style: "title", bare: true, spans: [{ text: "O Livro das Marés" }] }];
        for (let chapter = 1, written = 0; written < 400_000; chapter++) {
          blocks.push({ style: "heading1", pageBreakBefore: true, spans: [{ text: `Capítulo ${chapter}` }] });
          for (let paragraph = 0; paragraph < 30 && written < 400_000; paragraph++, written += 110) {
            blocks.push({ style: "body", indent: paragraph > 0, spans: [{ text: text(100) }, { text: text(10), italic: true }] });
          }
        }
        const spec = {
          title: "O Livro das Marés",
          author: "Ana",
          page: { widthMm: 152.4, heightMm: 228.6, marginTopMm: 20, marginBottomMm: 20, marginInnerMm: 20, marginOuterMm: 16 },
          family: "serif",
          sizePt: 11,
          lineHeight: 1.5,
          runningHead: "O Livro das Marés",
          pageNumbers: true,
          blocks,
        };
        const start = performance.now();
        window.benchTransport.invokeHostCommand("build_pdf", { spec }).then(
          (pdf) => done({ ms: performance.now() - start, size: pdf.length }),
          (error) => done({ error: String(error) }),
        );
      }),
    );
  }
  if (pdfs[0].error) throw new Error(`build_pdf: ${pdfs[0].error}`);
  report("build_pdf of a 400,000-word book, in the page", `median ${ms(median(pdfs.map((pdf) => pdf.ms)))}, ${(pdfs[0].size / 1e6).toFixed(1)} MB, ${pdfs.length} runs`);

  const epubs = [];
  for (let round = 0; round < ROUNDS; round++) {
    resetPeak(app);
    resetPeak(webProcess);
    const epub = await browser.executeAsync((done) => {
      let seed = 11;
      const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
      const bytes = (count) => Uint8Array.from({ length: count }, () => random() % 256);
      const syllables = ["ma", "re", "to", "sa", "li", "ção", "pe", "dro", "ar", "nu", "vi", "des"];
      const word = () => Array.from({ length: 1 + (random() % 3) }, () => syllables[random() % 12]).join("");
      const chapter = (words) => {
        let markup = '<div class="chapter-body">\n';
        for (let written = 0; written < words; written += 100) {
          markup += `<p>${Array.from({ length: 100 }, word).join(" ")}.</p>\n`;
        }
        return `${markup}</div>`;
      };
      const args = {
        title: "Livro Longo",
        chapters: Array.from({ length: 40 }, (_, index) => ({
          title: `Capítulo ${index + 1}`,
          xhtml: chapter(10_000),
          inToc: true,
          showTitle: true,
          subheadings: [],
        })),
        metadata: {
          author: "Ana", subtitle: null, language: "pt-BR", description: null, keywords: [], publishedAt: "2024-01-01",
          license: null, identifier: null, isbn: null, publisher: null, contributors: [], series: null, seriesIndex: null,
        },
        coverPng: bytes(2_000_000),
        labels: { tableOfContents: "Sumário" },
        stylesheet: "p { margin: 0; }",
        resources: [
          ...["lora-400.woff", "lora-400i.woff", "lora-700.woff", "lora-700i.woff"].map((name) => ({ name, mime: "font/woff", bytes: bytes(250_000) })),
          { name: "worldmap.jpg", mime: "image/jpeg", bytes: bytes(5_000_000) },
          { name: "connectionmap.png", mime: "image/png", bytes: bytes(4_000_000) },
        ],
      };
      const start = performance.now();
      window.benchTransport.invokeHostCommand("export_epub", args).then(
        (file) => done({ ms: performance.now() - start, size: file.length }),
        (error) => done({ error: String(error) }),
      );
    });
    if (epub.error) throw new Error(`export_epub: ${epub.error}`);
    epubs.push({ ...epub, host: statusField(app, "VmHWM") / 1024, web: statusField(webProcess, "VmHWM") / 1024 });
  }
  report(
    "export_epub of a 400,000-word book with a 2 MB cover and 10 MB of resources, in the page",
    `median ${ms(median(epubs.map((epub) => epub.ms)))}, ${(epubs[0].size / 1e6).toFixed(1)} MB, ${epubs.length} runs`,
  );
  report(
    "peak memory during that EPUB export",
    `host ${median(epubs.map((epub) => epub.host)).toFixed(0)} MiB, web process ${median(epubs.map((epub) => epub.web)).toFixed(0)} MiB`,
  );
  await browser.deleteSession();
} finally {
  driver.kill("SIGTERM");
}
console.log("\n| work | measured |\n|---|---|");
for (const [work, value] of figures) console.log(`| ${work} | ${value} |`);
console.log(`load average at the end: ${loadAverage()}`);
process.exit(0);
