// What an end-to-end case file uses: `test(name, run, options)` registers one test of the file. Each
// file gets a fresh application (its own process, window and home directory); its tests run in
// order against that one window, so a test that changes the window says so in its name.
//
//   import { test } from "../harness.mjs";
//   test("shows the title", async ({ browser }) => { ... });
//
// `run` receives { browser, settings, home, nativeWindow, application }: the webdriverio browser
// driving the real window, the build's settings (binary, usageHost, siteHost), the application's
// home directory, nativeWindow, the window as the X server and the window manager see it, and
// application, the running program's process (`kill(signal)`). `options.timeoutMs` gives a test
// that waits on a timer of the application more than the usual 60 seconds.
//
// A test that cannot run here ends with `skip(reason)`, and the runner counts it as skipped, not
// passed. What the test script provides (a tool it installs, a session bus it starts) is asked for
// with `needs(available, what)`: missing under CI (CI=true) that is a failure, elsewhere a skip.

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const registered = [];
let caseSetup = () => ({});
let caseCapabilities = {};
const caseCleanups = [];

export function test(name, run, { timeoutMs } = {}) {
  registered.push({ name, run, timeoutMs });
}

export class Skipped extends Error {}

export function skip(reason) {
  throw new Skipped(reason);
}

export const underCi = () => !["", "0", "false"].includes(process.env.CI ?? "");

export function needs(available, what) {
  if (available) return;
  if (underCi()) throw new Error(`${what} is missing, and the test script provides it under CI`);
  skip(`${what} is missing`);
}

export function takeRegisteredTests() {
  return registered.splice(0);
}

// A case file may start its application with more WebDriver capabilities (certificates it trusts),
// environment variables (a proxy) and as another user: `setUp(settings)` resolves to
// { capabilities, environment, user } before the first start, and they hold for every start of that
// file's application, relaunches included. `user`, { uid, gid }: the driver and the application run
// as that user, without supplementary groups, in a home it owns.
export function useCaseSetup(setUp) {
  caseSetup = setUp;
}

// Resolves to { environment, user }: the environment variables the case adds, and the user it runs as.
export async function prepareCase(settings) {
  const { capabilities = {}, environment = {}, user } = await caseSetup(settings);
  caseCapabilities = capabilities;
  return { environment, user };
}

// Runs once the case file's tests are done, whatever their outcome (stops servers the file started).
export function afterCase(cleanup) {
  caseCleanups.push(cleanup);
}

// The capabilities of a start of the application with these arguments after the program name.
export function sessionCapabilities(binary, args) {
  const { "webkitgtk:browserOptions": browserOptions = {}, ...others } = caseCapabilities;
  return { ...others, "webkitgtk:browserOptions": { ...browserOptions, binary, args } };
}

// Waits until a start of the application has loaded its entry page; a busy machine takes its time.
export async function waitForEntryPage(browser) {
  await browser.waitUntil(() => browser.execute(() => document.readyState === "complete"), {
    timeout: 30_000,
    timeoutMsg: "the entry page did not finish loading",
  });
}

export async function finishCase() {
  for (const cleanup of caseCleanups.splice(0)) await cleanup();
  caseSetup = () => ({});
  caseCapabilities = {};
}

const run = promisify(execFile);

async function visibleWindowId(title) {
  const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`]);
  const id = stdout.trim().split("\n")[0];
  if (!id) throw new Error(`no visible window titled ${title}`);
  return id;
}

export const nativeWindow = {
  // The _NET_WM_STATE atoms the window manager set, e.g. "_NET_WM_STATE_MAXIMIZED_VERT".
  async states(title = "Fabulanos") {
    const { stdout } = await run("xprop", ["-id", await visibleWindowId(title), "_NET_WM_STATE"]);
    return stdout.includes("=") ? stdout.split("=")[1].split(",").map((atom) => atom.trim()) : [];
  },
  // Asks for a size the way a user's drag does: through the window manager, which applies the
  // window's size hints.
  async resizeThroughWindowManager(width, height, title = "Fabulanos") {
    await run("xdotool", ["windowsize", "--sync", await visibleWindowId(title), String(width), String(height)]);
  },
  // A close as the user asks for it: Alt+F4, which the window manager turns into a close request.
  async requestClose(title = "Fabulanos") {
    await run("xdotool", ["windowactivate", "--sync", await visibleWindowId(title), "key", "--clearmodifiers", "alt+F4"]);
  },
  async waitUntilClosed(title = "Fabulanos", timeoutMs = 5_000) {
    const deadline = Date.now() + timeoutMs;
    while (await visibleWindowId(title).then(() => true, () => false)) {
      if (Date.now() > deadline) throw new Error(`the window ${title} is still open`);
      await new Promise((wait) => setTimeout(wait, 100));
    }
  },
};
