// What the page reports of its own failures, for the cases that hand it hostile documents: console errors,
// uncaught failures and the error screen.

import assert from "node:assert/strict";
import { click, labelled, settled } from "./page.mjs";

/** From now on, keeps the page's console errors and uncaught failures where `assertUnharmed` reads them. */
export const collectPageErrors = (browser) =>
  browser.execute(() => {
    const errors = (window.caughtPageErrors = []);
    const describe = (value) => (value instanceof Error ? `${value.name}: ${value.message}` : String(value));
    const consoleError = console.error.bind(console);
    console.error = (...values) => {
      errors.push(values.map(describe).join(" "));
      consoleError(...values);
    };
    window.addEventListener("error", (event) => errors.push(`uncaught: ${describe(event.error ?? event.message)}`));
    window.addEventListener("unhandledrejection", (event) => errors.push(`unhandled: ${describe(event.reason)}`));
  });

/** The window after `visit`: neither the error screen nor an error in the console since the last look. */
export async function assertUnharmed(browser, visit) {
  await settled(browser);
  const errors = await browser.execute(() => window.caughtPageErrors.splice(0));
  const errorScreen = await browser.execute(() => document.querySelector(".error-boundary")?.textContent ?? null);
  assert.equal(errorScreen, null, `${visit}: the error screen shows`);
  assert.deepEqual(errors, [], `${visit}: the page reported errors`);
}

const rowCount = (browser, selector) => browser.execute((selector) => document.querySelectorAll(selector).length, selector);

/** Clicks each element of `selector` in turn (found again after every click, as views redraw), unharmed after each. */
export async function visitEach(browser, selector, visit, after = async () => {}) {
  const count = await rowCount(browser, selector);
  assert.ok(count > 0, `no ${selector} to visit`);
  for (let index = 0; index < count; index++) {
    const rows = await browser.$$(selector);
    await rows[index].click();
    await after(index);
    await assertUnharmed(browser, `${visit} ${index + 1}`);
  }
}

/** Opens the publishing page, visits every step of its rail, and goes back. */
export async function visitPublishingSteps(browser) {
  await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  await (await browser.$(".publish-rail-item")).waitForDisplayed({ timeout: 10_000 });
  await visitEach(browser, ".publish-rail-item", "publishing step");
  await click(browser, ".sidebar-nav-link:first-child");
  await assertUnharmed(browser, "back from publishing");
}
