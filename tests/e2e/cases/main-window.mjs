import assert from "node:assert/strict";
import { test } from "../harness.mjs";

const viewportSize = (browser) => browser.execute(() => ({ width: innerWidth, height: innerHeight }));

test("opens maximized", async ({ nativeWindow }) => {
  const states = await nativeWindow.states();
  assert.ok(states.includes("_NET_WM_STATE_MAXIMIZED_VERT"), states.join(", "));
  assert.ok(states.includes("_NET_WM_STATE_MAXIMIZED_HORZ"), states.join(", "));
});

test("measures 800 x 600 once un-maximized (changes the window)", async ({ browser, nativeWindow }) => {
  // Moving the window restores it from maximized without asking for a size.
  await browser.setWindowRect(40, 40, null, null);
  assert.deepEqual(await viewportSize(browser), { width: 800, height: 600 });
  assert.ok(!(await nativeWindow.states()).includes("_NET_WM_STATE_MAXIMIZED_VERT"));
});

test("cannot be made smaller than 360 x 500 (changes the window)", async ({ browser, nativeWindow }) => {
  await browser.setWindowRect(null, null, 200, 200);
  assert.deepEqual(await viewportSize(browser), { width: 360, height: 500 });

  await browser.setWindowRect(null, null, 800, 600);
  await nativeWindow.resizeThroughWindowManager(100, 100);
  await browser.waitUntil(async () => (await viewportSize(browser)).width !== 800, { timeout: 5000 });
  assert.deepEqual(await viewportSize(browser), { width: 360, height: 500 });
});
