import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { waitForViewport } from "../layout.mjs";

test("opens maximized", async ({ nativeWindow }) => {
  const states = await nativeWindow.states();
  assert.ok(states.includes("_NET_WM_STATE_MAXIMIZED_VERT"), states.join(", "));
  assert.ok(states.includes("_NET_WM_STATE_MAXIMIZED_HORZ"), states.join(", "));
});

test("measures 800 x 600 once un-maximized (changes the window)", async ({ browser, nativeWindow }) => {
  // Moving the window restores it from maximized without asking for a size.
  await browser.setWindowRect(40, 40, null, null);
  await waitForViewport(browser, 800, 600);
  assert.ok(!(await nativeWindow.states()).includes("_NET_WM_STATE_MAXIMIZED_VERT"));
});

test("cannot be made smaller than 360 x 500 (changes the window)", async ({ browser, nativeWindow }) => {
  await browser.setWindowRect(null, null, 200, 200);
  await waitForViewport(browser, 360, 500);

  await browser.setWindowRect(null, null, 800, 600);
  await waitForViewport(browser, 800, 600);
  await nativeWindow.resizeThroughWindowManager(100, 100);
  await waitForViewport(browser, 360, 500);
});
