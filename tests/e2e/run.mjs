// End-to-end runner: drives the real application window through WebKitWebDriver.
//
//   node tests/e2e/run.mjs <build folder> [case name ...]
//
// Needs an X display with a window manager (see with-window-manager.sh). Each file of cases/ runs
// against a fresh application started with --automation; a screenshot of the window after every
// test goes to <build folder>/e2e-screenshots/. Ends with "e2e: N passed, N failed, N skipped".

import { spawn } from "node:child_process";
import { chownSync, mkdirSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { remote } from "webdriverio";
import {
  finishCase,
  nativeWindow,
  prepareCase,
  sessionCapabilities,
  Skipped,
  takeRegisteredTests,
  waitForEntryPage,
} from "./harness.mjs";

const DRIVER = "/usr/bin/WebKitWebDriver";
// Long enough for a restart of the application on a busy machine; a test that hangs still fails.
const TEST_TIMEOUT_MS = 60_000;
const casesFolder = join(dirname(fileURLToPath(import.meta.url)), "cases");

function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

async function waitForDriver(port, driver) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with status ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  throw new Error("WebKitWebDriver did not start listening");
}

// The application inherits the driver's environment and user: a home of its own keeps runs apart.
async function startDriver(home, { environment: caseEnvironment, user }) {
  rmSync(home, { recursive: true, force: true });
  mkdirSync(home, { recursive: true });
  if (user) chownSync(home, user.uid, user.gid);
  const environment = { ...process.env, ...caseEnvironment, HOME: home };
  for (const name of ["XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"]) delete environment[name];
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    env: environment,
    stdio: "ignore",
    ...(user && { uid: user.uid, gid: user.gid }),
  });
  await waitForDriver(port, driver);
  return { port, driver };
}

// "<pid> (<name>) <state> <parent pid> ...", where the name may itself hold spaces and parentheses.
function processStatus(pid) {
  try {
    const [state, parent] = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ").at(-1).split(" ");
    return { state, parent: Number(parent) };
  } catch {
    return undefined; // gone
  }
}

// WebKitWebDriver starts the program anew for each session, as its own child.
function applicationOf(driver, binary) {
  const running = () =>
    readdirSync("/proc")
      .filter((name) => /^\d+$/.test(name) && processStatus(name)?.parent === driver.pid)
      .filter((pid) => {
        try {
          return readlinkSync(`/proc/${pid}/exe`) === binary && processStatus(pid).state !== "Z";
        } catch {
          return false;
        }
      })
      .map(Number);
  return {
    // Ends the program at once, the way a crash or a power cut does, and waits until it has gone.
    async kill(signal = "SIGKILL") {
      const pids = running();
      if (pids.length === 0) throw new Error("the application is not running");
      for (const pid of pids) process.kill(pid, signal);
      const deadline = Date.now() + 5_000;
      while (pids.some((pid) => ![undefined, "Z"].includes(processStatus(pid)?.state))) {
        if (Date.now() > deadline) throw new Error(`the application outlived ${signal}`);
        await new Promise((wait) => setTimeout(wait, 50));
      }
    },
  };
}

function stopDriver(driver) {
  return new Promise((done) => {
    if (driver.exitCode !== null) return done();
    driver.once("exit", done);
    driver.kill("SIGTERM");
  });
}

async function openSession(port, binary) {
  const browser = await remote({
    hostname: "127.0.0.1",
    port,
    logLevel: "error",
    // A session whose application never connects hangs; fail it instead of retrying for minutes,
    // yet give a start on a busy machine the time it takes.
    connectionRetryTimeout: 90_000,
    connectionRetryCount: 0,
    capabilities: sessionCapabilities(binary, ["--automation"]),
  });
  await waitForEntryPage(browser);
  return browser;
}

function withTimeout(promise, milliseconds) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${milliseconds} ms`)), milliseconds);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "");
}

async function saveScreenshot(browser, folder, name) {
  try {
    writeFileSync(join(folder, `${name}.png`), Buffer.from(await browser.takeScreenshot(), "base64"));
  } catch (error) {
    console.log(`    (no screenshot: ${error.message.split("\n")[0]})`);
  }
}

async function runCaseFile(file, context) {
  const caseName = basename(file, ".mjs");
  await import(pathToFileURL(file).href);
  const tests = takeRegisteredTests();
  const results = [];
  const home = join(context.buildFolder, "e2e-home", caseName);
  const { port, driver } = await startDriver(home, await prepareCase(context.settings));
  const application = applicationOf(driver, context.settings.binary);
  let browser;
  try {
    browser = await openSession(port, context.settings.binary);
    for (const [index, { name, run, timeoutMs }] of tests.entries()) {
      const title = `${caseName} › ${name}`;
      try {
        await withTimeout(
          run({ browser, settings: context.settings, home, nativeWindow, application }),
          timeoutMs ?? TEST_TIMEOUT_MS,
        );
        console.log(`  ok    ${title}`);
        results.push("passed");
      } catch (error) {
        if (error instanceof Skipped) {
          console.log(`  skip  ${title}: ${error.message}`);
          results.push("skipped");
        } else {
          console.log(`  FAIL  ${title}\n        ${String(error.stack ?? error).split("\n").join("\n        ")}`);
          results.push("failed");
        }
      }
      await saveScreenshot(browser, context.screenshots, `${caseName}-${index + 1}-${slug(name)}`);
    }
  } catch (error) {
    console.log(`  FAIL  ${caseName}: the application could not be driven: ${error.message}`);
    while (results.length < tests.length) results.push("failed");
  } finally {
    await browser?.deleteSession().catch(() => {});
    await stopDriver(driver);
    await finishCase();
  }
  return results;
}

async function main() {
  const [buildArgument, ...wanted] = process.argv.slice(2);
  if (!buildArgument) {
    console.error("usage: node tests/e2e/run.mjs <build folder> [case name ...]");
    process.exit(2);
  }
  const buildFolder = resolve(buildArgument);
  const settings = JSON.parse(readFileSync(join(buildFolder, "e2e", "settings.json"), "utf8"));
  const screenshots = join(buildFolder, "e2e-screenshots");
  rmSync(screenshots, { recursive: true, force: true });
  mkdirSync(screenshots, { recursive: true });

  const files = readdirSync(casesFolder)
    .filter((name) => name.endsWith(".mjs") && (wanted.length === 0 || wanted.includes(basename(name, ".mjs"))))
    .sort()
    .map((name) => join(casesFolder, name));

  const results = [];
  for (const file of files) results.push(...(await runCaseFile(file, { buildFolder, settings, screenshots })));
  const count = (outcome) => results.filter((each) => each === outcome).length;
  const [passed, failed, skipped] = [count("passed"), count("failed"), count("skipped")];
  console.log(`Screenshots: ${screenshots}`);
  console.log(`e2e: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

await main();
