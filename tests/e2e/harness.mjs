// What an end-to-end case file uses: `test(name, run)` registers one test of the file. Each file
// gets a fresh application (its own process, window and home directory); its tests run in order
// against that one window, so a test that changes the window says so in its name.
//
//   import { test } from "../harness.mjs";
//   test("shows the title", async ({ browser }) => { ... });
//
// `run` receives { browser, settings, nativeWindow }: the webdriverio browser driving the real
// window, the build's settings (usageHost, siteHost) and nativeWindow, the window as the X server
// and the window manager see it.

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const registered = [];

export function test(name, run) {
  registered.push({ name, run });
}

export function takeRegisteredTests() {
  return registered.splice(0);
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
};
