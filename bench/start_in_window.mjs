// Benchmark of the start with the 20 MB universe on the command line: the universe of bench/bigDocuments.mjs with a
// photo of 10 MB (as a data URL) as its world map (its text deflates to a fraction, the photo hardly at all). For two builds side by
// side, the builds taking turns run by run (which one goes first alternates from round to round):
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/start_in_window.mjs <old build folder> <new build folder> [rounds]
//
// Per round and build:
// - without automation, as a person starts it: from the launcher's stamp just before it becomes the application
//   to the world's name on the screen, seen by polling the X screen (bench/screen_probe.c) until the name's
//   region shows exactly what it showed once the world was open (a look taken beforehand in a driven start);
// - driven by WebKitWebDriver: the same from spawn, and from page start to the name in the DOM;
// - in that driven page, the document read through the bridge both ways, plainly and asking for it deflated
//   (the build answers deflated only if its host can), from the request to the whole text in hand, and the
//   text's JSON parse: with the page's scripts run and its first paint, where page start → name goes.
// Prints every run with the load average, then per build the median and range of each figure.

import { spawn } from "node:child_process";
import { readFileSync, readdirSync, readlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join, resolve } from "node:path";
import { remote } from "webdriverio";
import { deflateSync } from "node:zlib";
import { benchmarkDocument, withWorldMapPhoto } from "./bigDocuments.mjs";
import { launcher } from "./launcher.mjs";
import { noisePhotoDataUrl, WORLD_MAP_PHOTO_BYTES } from "./noisePhoto.mjs";
import { benchmarkHome } from "./realWindow.mjs";
import { startProbe } from "./screenProbe.mjs";

const FOLDERS = process.argv.slice(2, 4).map((folder) => resolve(folder));
if (FOLDERS.length !== 2) throw new Error("usage: start_in_window.mjs <old build folder> <new build folder> [rounds]");
const ROUNDS = Number(process.argv[4] ?? 5);
const MARKER = `position:fixed;left:0;top:0;width:8px;height:8px;background:#f0f;z-index:2147483647;pointer-events:none`;
// In the page (the page's policy refuses evaluated text, so scripts are sent whole): the world's name shown.
const SHOWN_NAME = `const shownName = () => [...document.querySelectorAll(".universe-name")].find((node) => node.textContent.length > 0) ?? null;`;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const wait = (ms) => new Promise((done) => setTimeout(done, ms));

const freePort = () =>
  new Promise((done) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

const parentOf = (pid) => {
  try {
    return Number(readFileSync(`/proc/${pid}/stat`, "utf8").split(") ").at(-1).split(" ")[1]);
  } catch {
    return -1;
  }
};

// The application the driver started, if it still runs (other benchmarks on the machine may run the same binary).
const drivenApplicationRuns = (build) =>
  readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name) && parentOf(name) === build.driverPid)
    .some((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === build.binary;
      } catch {
        return false;
      }
    });

// The next start must not meet the last one's process (it would take the command line over).
async function untilDrivenGone(build) {
  for (let tries = 0; drivenApplicationRuns(build); tries++) {
    if (tries > 300) throw new Error(`${build.binary} did not end`);
    await wait(50);
  }
}

// The tour's skip is written to the preferences in the background. A session that ends before it lands leaves
// the tour to show at every later start, over the name, and the start by hand would then wait for the tour too.
async function untilOnboardingSeen(home) {
  const data = join(home, ".local", "share");
  for (let tries = 0; tries < 300; tries++) {
    const seen = readdirSync(data).some((folder) => {
      try {
        return JSON.parse(readFileSync(join(data, folder, "preferences.json"), "utf8")).onboardingSeen === true;
      } catch {
        return false;
      }
    });
    if (seen) return;
    await wait(100);
  }
  throw new Error(`${home}: the tour's skip was never written`);
}

// One build with a home of its own, its driver, its launcher and the look of its world's name on screen. The first
// build's first start also makes the world map's photo, with which `startDocument` is written to `documentPath`.
async function prepareBuild(folder, documentPath, startDocument, probe) {
  const { binary } = JSON.parse(readFileSync(join(folder, "e2e", "settings.json"), "utf8"));
  const home = benchmarkHome();
  const launch = launcher(home, binary);
  const port = await freePort();
  const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { env: { ...process.env, HOME: home }, stdio: "ignore" });
  await wait(1000);
  const driven = () =>
    remote({
      hostname: "127.0.0.1",
      port,
      logLevel: "error",
      connectionRetryCount: 0,
      connectionRetryTimeout: 600_000,
      capabilities: { "webkitgtk:browserOptions": { binary: launch.path, args: ["--automation", documentPath] } },
    });
  const build = { folder, binary, home, launch, driven, driverPid: driver.pid, stop: () => driver.kill("SIGTERM") };

  // A first start accepts the consent screen and the tour, so that later starts show the world at once.
  let browser = await driven();
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".consent-actions .form-button-primary") !== null), { timeout: 60_000 });
  await (await browser.$(".consent-actions .form-button-primary")).click();
  await (await browser.$(".onboarding-skip")).waitForClickable({ timeout: 60_000 });
  await (await browser.$(".onboarding-skip")).click();
  await untilOnboardingSeen(home);
  if (!startDocument.written) {
    await browser.setTimeout({ script: 300_000 });
    const text = await withWorldMapPhoto(startDocument.universe, await browser.execute(noisePhotoDataUrl, WORLD_MAP_PHOTO_BYTES));
    writeFileSync(documentPath, text);
    const bytes = Buffer.from(text);
    console.log(`document: ${(bytes.length / 1e6).toFixed(1)} MB, deflated ${(deflateSync(bytes, { level: 1 }).length / 1e6).toFixed(1)} MB`);
    startDocument.written = true;
  }
  await browser.deleteSession();
  await untilDrivenGone(build);

  // The name's region on screen, and its look once the world has settled.
  browser = await driven();
  await browser.waitUntil(() => browser.execute(`${SHOWN_NAME} return shownName() !== null;`), { timeout: 60_000 });
  await wait(2000);
  const box = await browser.execute(`${SHOWN_NAME}
    const rect = shownName().getBoundingClientRect();
    const dot = document.createElement("div");
    dot.id = "bench-marker";
    dot.setAttribute("style", ${JSON.stringify(MARKER)});
    document.body.append(dot);
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };`);
  // A loaded machine may paint the marker late.
  let [x, y] = [NaN, NaN];
  for (let tries = 0; Number.isNaN(x) && tries < 20; tries++) {
    await wait(500);
    const [origin] = await probe.ask("find", 1);
    [, x, y] = origin.split(" ").map(Number);
  }
  if (Number.isNaN(x)) throw new Error(`${folder}: the marker is not on screen`);
  await browser.execute(() => document.getElementById("bench-marker").remove());
  await wait(500);
  const left = x + Math.ceil(box.left);
  const top = y + Math.ceil(box.top);
  build.region = `${left} ${top} ${Math.floor(box.right) - Math.ceil(box.left)} ${Math.floor(box.bottom) - Math.ceil(box.top)}`;
  build.look = join(home, "name-look.bin");
  await probe.ask(`grab ${build.region} ${build.look}`, 1);
  await browser.deleteSession();
  await untilDrivenGone(build);
  return build;
}

// As a person starts it: no driver, the name seen on the screen.
async function startByHand(build, documentPath, probe) {
  const seen = probe.ask(`wait ${build.region} ${build.look}`, 1);
  const application = spawn(build.launch.path, [documentPath], { env: { ...process.env, HOME: build.home }, stdio: "ignore" });
  const [shownAt] = await seen;
  const spawnedAt = build.launch.spawnedAtEpochMs();
  const ended = new Promise((done) => application.once("exit", done));
  application.kill("SIGTERM");
  await ended;
  if (shownAt === "timeout") throw new Error(`${build.folder}: the name never showed on screen`);
  return Number(shownAt) - spawnedAt;
}

// The document read in the page, asking for it deflated or not; resolves to the time and how it came.
const READ = `const [path, deflated, done] = arguments;
  const start = performance.now();
  fetch("ipc://localhost/fileService.readText", {
    method: "POST",
    headers: { "Content-Type": "application/json", ...(deflated ? { "Fabulanos-Accept-Encoding": "deflate" } : {}) },
    body: JSON.stringify({ path }),
  })
    .then((response) => {
      const encoding = response.headers.get("Fabulanos-Encoding") ?? "plain";
      const body = encoding === "deflate" ? new Response(response.body.pipeThrough(new DecompressionStream("deflate"))) : response;
      return body.text().then((text) => {
        const read = performance.now();
        JSON.parse(text);
        done({ ms: read - start, parseMs: performance.now() - read, encoding, length: text.length });
      });
    })
    .catch((error) => done({ error: String(error) }));`;

// Where page start → name went, from the page's own timings (page times): its scripts loaded and run (the DOM
// content loaded) and the first paint. Host calls leave no timings of their own.
const TIMELINE = `
  const [navigation] = performance.getEntriesByType("navigation");
  const [paint] = performance.getEntriesByName("first-contentful-paint");
  return { scriptsRun: navigation.domContentLoadedEventEnd, firstPaint: paint ? paint.startTime : -1 };`;

async function startDriven(build, documentPath) {
  const browser = await build.driven();
  const shown = await browser.executeAsync(`${SHOWN_NAME}
    const done = arguments[arguments.length - 1];
    const seen = () => done({ page: performance.now(), origin: performance.timeOrigin });
    if (shownName() !== null) return seen();
    const observer = new MutationObserver(() => {
      if (shownName() === null) return;
      observer.disconnect();
      seen();
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true });`);
  const fromSpawn = shown.origin + shown.page - build.launch.spawnedAtEpochMs();
  const timeline = await browser.execute(TIMELINE);
  await wait(1000);
  const reads = {};
  for (const deflated of Math.random() < 0.5 ? [false, true] : [true, false]) {
    const read = await browser.executeAsync(READ, documentPath, deflated);
    if (read.error) throw new Error(`${build.folder}: read: ${read.error}`);
    reads[deflated ? "askedDeflated" : "plain"] = read;
  }
  await browser.deleteSession();
  await untilDrivenGone(build);
  return { fromSpawn, fromPage: shown.page, timeline, reads };
}

const timelineText = ({ scriptsRun, firstPaint }) => `scripts run at ${scriptsRun.toFixed(0)}, first paint at ${firstPaint.toFixed(0)}`;

const sorted = (values) => [...values].sort((a, b) => a - b);
const figure = (values) => {
  const ordered = sorted(values);
  return `median ${ordered[Math.floor(ordered.length / 2)].toFixed(0)} ms (${ordered[0].toFixed(0)}–${ordered.at(-1).toFixed(0)})`;
};

const home = benchmarkHome();
const documentPath = join(home, "grande.fabulano");
const { text, universe } = await benchmarkDocument();
writeFileSync(documentPath, text);
const startDocument = { universe, written: false };
console.log(`${ROUNDS} rounds; load ${loadAverage()}`);

const probe = startProbe();
const builds = [];
try {
  for (const folder of FOLDERS) builds.push(await prepareBuild(folder, documentPath, startDocument, probe));
  const runs = new Map(builds.map((build) => [build, []]));
  for (let round = 0; round < ROUNDS; round++) {
    const order = round % 2 === 0 ? builds : [...builds].reverse();
    for (const build of order) {
      const byHand = await startByHand(build, documentPath, probe);
      const driven = await startDriven(build, documentPath);
      runs.get(build).push({ byHand, ...driven });
      const { plain, askedDeflated } = driven.reads;
      console.log(
        `round ${round + 1}, ${build.folder}: spawn → name on screen ${byHand.toFixed(0)} ms; driven: spawn → name ${driven.fromSpawn.toFixed(0)} ms, ` +
          `page start → name ${driven.fromPage.toFixed(0)} ms (${timelineText(driven.timeline)}); read plain ${plain.ms.toFixed(0)} ms, ` +
          `asked deflated ${askedDeflated.ms.toFixed(0)} ms (came ${askedDeflated.encoding}), JSON parse ${plain.parseMs.toFixed(0)} ms   (load ${loadAverage()})`,
      );
    }
  }
  console.log("");
  for (const build of builds) {
    const of = (pick) => figure(runs.get(build).map(pick));
    console.log(`${build.folder}, ${ROUNDS} runs:`);
    console.log(`  spawn → name on screen, no automation: ${of((run) => run.byHand)}`);
    console.log(`  driven: spawn → name ${of((run) => run.fromSpawn)}, page start → name ${of((run) => run.fromPage)}`);
    console.log(`  page times: scripts run at ${of((run) => run.timeline.scriptsRun)}, first paint at ${of((run) => run.timeline.firstPaint)}`);
    console.log(`  document read in the page: plain ${of((run) => run.reads.plain.ms)}, asked deflated ${of((run) => run.reads.askedDeflated.ms)}`);
    console.log(`  its JSON parse: ${of((run) => run.reads.plain.parseMs)}`);
  }
  console.log(`load average at the end: ${loadAverage()}`);
} finally {
  for (const build of builds) build.stop();
  probe.stop();
}
process.exit(0);
