import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";

const run = promisify(execFile);

async function mainWindowIds() {
  try {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", "^Fabulanos$"]);
    return stdout.trim().split("\n").filter(Boolean);
  } catch {
    return []; // xdotool fails when nothing matches
  }
}

test("a close request goes to the page, and the window stays open until the page closes it", async ({
  browser,
  nativeWindow,
}) => {
  // The front end's own guard answers a close request of a clean document with
  // windowService.destroy; holding that call back leaves the decision with the page.
  await browser.execute(() => {
    window.closeRequests = 0;
    window.__fabulanosHost.events.addEventListener("close-requested", () => window.closeRequests++);
    window.originalFetch = window.fetch;
    window.fetch = (url, init) =>
      String(url).endsWith("/windowService.destroy") ? new Promise(() => {}) : window.originalFetch(url, init);
  });
  assert.equal((await hostCall(browser, "eventService.listen", { event: "close-requested" })).ok, true);
  await nativeWindow.requestClose();
  await browser.waitUntil(() => browser.execute(() => window.closeRequests === 1), {
    timeout: 5_000,
    timeoutMsg: "the page heard no close request",
  });
  await new Promise((settle) => setTimeout(settle, 300));
  assert.equal((await mainWindowIds()).length, 1);
});

test("windowService.destroy closes the window (ends the application)", async ({ browser, nativeWindow }) => {
  // Sent after the script has answered: the page goes away with the window, and an answer still on
  // its way back to the driver would be lost with it.
  await browser.execute(() => {
    setTimeout(() => void window.originalFetch("ipc://localhost/windowService.destroy", { method: "POST", body: "{}" }), 250);
  });
  await nativeWindow.waitUntilClosed();
});

test("once the page is gone, a close request closes the window at once (restarts the application)", async ({
  browser,
  settings,
  nativeWindow,
}) => {
  await relaunch(browser, settings);
  // A new page starts without the listeners of the one before.
  await browser.url("about:blank");
  await nativeWindow.requestClose();
  await nativeWindow.waitUntilClosed();
});
