// What the benchmarks share: the application started in its real window through WebKitWebDriver, with
// a home directory of its own.

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { remote } from "webdriverio";

// Resolves once something accepts connections on the local `port`; a loaded machine may take seconds to start
// the driver.
async function listening(port) {
  for (const deadline = Date.now() + 60_000; Date.now() < deadline; await new Promise((wait) => setTimeout(wait, 100))) {
    const open = await new Promise((answer) => {
      const socket = connect(port, "127.0.0.1", () => {
        socket.destroy();
        answer(true);
      }).on("error", () => answer(false));
    });
    if (open) return;
  }
  throw new Error(`nothing listens on port ${port}`);
}

/** Clicks the element of `selector` once it can be clicked; a loaded machine may take long to show it. */
export async function clickWhenClickable(browser, selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 120_000 });
  await element.click();
}

/** A fresh home directory for one benchmark run. */
export const benchmarkHome = () => mkdtempSync(join(tmpdir(), "fabulanos-bench-"));

// Every window reads one GStreamer plugin registry, built before the first measured window. A writer's home keeps
// it from run to run; a fresh home would build it at the window's first sound (a scan of every plugin that held the
// page 250-400 ms here), and that once-per-machine cost would land in whichever figure came first.
const AUDIO_REGISTRY = join(mkdtempSync(join(tmpdir(), "fabulanos-bench-gstreamer-")), "registry.bin");
let audioRegistryBuilt = null;

async function buildAudioRegistry(buildFolder) {
  const { browser, stop } = await launchRealWindow(buildFolder, benchmarkHome(), []);
  try {
    // The registry is built once a sound is started, not when the context is made.
    await browser.executeAsync((done) => {
      const audio = new AudioContext();
      const tone = audio.createOscillator();
      tone.connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.05);
      tone.onended = () => audio.close().then(done, done);
    });
  } finally {
    await stop();
  }
}

/**
 * Starts the application of `buildFolder` (configured with automation on) with the command-line
 * `args`, living in `home`. Resolves to the webdriverio browser, a `stop` that ends both and the driver's process
 * identifier (the session it runs in: the application descends from it).
 */
export async function startRealWindow(buildFolder, home, args = []) {
  await (audioRegistryBuilt ??= buildAudioRegistry(buildFolder));
  return launchRealWindow(buildFolder, home, args);
}

async function launchRealWindow(buildFolder, home, args) {
  const { binary } = JSON.parse(readFileSync(join(resolve(buildFolder), "e2e", "settings.json"), "utf8"));
  const port = await new Promise((done) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
  // A session bus of its own: the application lets one instance run per bus and hands a later launch over to
  // it, so two builds side by side would otherwise both be the first one.
  const driver = spawn("dbus-run-session", ["--", "/usr/bin/WebKitWebDriver", `--port=${port}`], {
    env: { ...process.env, HOME: home, GST_REGISTRY: AUDIO_REGISTRY },
    stdio: "ignore",
    detached: true,
  });
  await listening(port);
  const browser = await remote({
    hostname: "127.0.0.1",
    port,
    logLevel: "error",
    // A busy machine may take minutes to start the application with a document of many megabytes.
    connectionRetryTimeout: 600_000,
    capabilities: { "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] } },
  });
  // A busy machine can take longer than the default five seconds to load the page.
  await browser.waitUntil(() => browser.execute(() => document.readyState === "complete"), { timeout: 60_000 });
  const stop = async () => {
    await browser.deleteSession().catch(() => {});
    // The driver, its bus and whatever else runs in their process group.
    process.kill(-driver.pid, "SIGTERM");
  };
  return { browser, stop, driverPid: driver.pid };
}

/**
 * Starts the application with the generated 400,000-word universe of bench/ui/generateUniverse.ts open as a
 * document of a fresh home, changed first by `edit` when given. Resolves to the browser, `stop` and the home
 * directory.
 */
export async function startWithGeneratedUniverse(buildFolder, edit = (universe) => universe) {
  const root = fileURLToPath(new URL("..", import.meta.url));
  const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;
  const [{ generateUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("bench/ui/generateUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  const home = benchmarkHome();
  const documentPath = join(home, "benchmark.fabulano");
  writeFileSync(documentPath, serializeDocumentFile(edit(generateUniverse())));
  return { ...(await startRealWindow(buildFolder, home, [documentPath])), home };
}
