// The application's real window for a benchmark: a fresh home directory, WebKitWebDriver on a free port and
// the program started with --automation from a build folder configured with -DFABULANOS_AUTOMATION=ON.

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { remote } from "webdriverio";

function freePort() {
  return new Promise((done) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

/** Starts the window and answers { browser, close }; the page has finished loading. */
export async function startRealWindow(buildFolderArgument = "build") {
  const buildFolder = resolve(buildFolderArgument);
  const { binary } = JSON.parse(readFileSync(join(buildFolder, "e2e", "settings.json"), "utf8"));
  const port = await freePort();
  const home = mkdtempSync(join(tmpdir(), "fabulanos-bench-"));
  const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, HOME: home },
    stdio: "ignore",
  });
  await new Promise((wait) => setTimeout(wait, 1000));
  const browser = await remote({
    hostname: "127.0.0.1",
    port,
    logLevel: "error",
    capabilities: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } },
  });
  await browser.waitUntil(() => browser.execute(() => document.readyState === "complete"));
  const close = async () => {
    await browser.deleteSession().catch(() => {});
    driver.kill("SIGTERM");
  };
  return { browser, close };
}

/** Prints the median and the slowest of a list of milliseconds. */
export function reportTimes(label, values) {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms`);
}
