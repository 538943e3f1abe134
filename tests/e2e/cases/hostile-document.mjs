import assert from "node:assert/strict";
import { readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { hostileDocumentText } from "../hostile-document.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { assertUnharmed, collectPageErrors, visitEach, visitPublishingSteps } from "../page-errors.mjs";
import { click, settled, shown } from "../page.mjs";

// A hand-edited document whose every record field has the wrong type, opened from the start screen: every
// view of the window is visited, none may fall to the error screen or write an error to the console, and a
// save without an edit must give the file back byte for byte.

// Each visit walks several views: on a busy machine that takes longer than one step of another case.
const VISITS = { timeoutMs: 120_000 };

// Opens the version history of the page shown with its button `toggle`, looks at every version, and closes it.
async function visitHistory(browser, toggle) {
  await click(browser, toggle);
  await settled(browser);
  for (const entry of await browser.$$(".version-entry")) await entry.click();
  await assertUnharmed(browser, "version history");
  await click(browser, toggle);
}

async function clickByText(browser, selector, names) {
  for (const element of await browser.$$(selector)) {
    if (names.includes(await element.getText())) return element.click();
  }
  throw new Error(`no ${selector} reads ${names.join(" or ")}`);
}

let path;
let original;

test("opens the hostile document from the start screen", async ({ browser, home }) => {
  path = join(home, "hostil.fabulano");
  original = await hostileDocumentText();
  writeFileSync(path, original);
  await click(browser, ".consent-actions .form-button-primary");
  await collectPageErrors(browser);
  await click(browser, ".welcome-open-link");
  await pickInFileDialog(path);
  await click(browser, ".onboarding-skip");
  await (await browser.$(".universe-name")).waitForDisplayed({ timeout: 10_000 });
  await assertUnharmed(browser, "the overview");
});

test("every chapter, with its version history", async ({ browser }) => {
  await visitEach(browser, ".chapter-row", "chapter", async () => {
    await (await browser.$(".chapter-pane")).waitForDisplayed({ timeout: 10_000 });
    await visitHistory(browser, ".chapter-pane-header .history-toggle-button:last-child");
  });
}, VISITS);

test("every entry, with its version history and its share card", async ({ browser }) => {
  await visitEach(browser, ".entity-row", "entry", async () => {
    await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 10_000 });
    await visitHistory(browser, ".entity-page .history-toggle-button:last-child");
    await click(browser, '.entity-page :is([title="Share as an image"], [title="Compartilhar como imagem"])');
    await (await browser.$(".share-card-controls")).waitForDisplayed({ timeout: 10_000 });
    await assertUnharmed(browser, "share card");
    await browser.keys("Escape");
  });
}, VISITS);

test("every tag", async ({ browser }) => {
  await visitEach(browser, ".sidebar .tag-chip", "tag");
});

test("search", async ({ browser }) => {
  await browser.keys(["Control", "k"]);
  await (await browser.$(".search-input")).waitForDisplayed({ timeout: 5_000 });
  for (const word of ["a", "Mira", "Porto", "farol"]) {
    await (await browser.$(".search-input")).setValue(word);
    await assertUnharmed(browser, `search for ${word}`);
  }
  await click(browser, ".search-content-row");
  await assertUnharmed(browser, "a passage found");
});

test("an entry outside every category, found by search", async ({ browser }) => {
  await browser.keys(["Control", "k"]);
  await (await browser.$(".search-input")).waitForDisplayed({ timeout: 5_000 });
  await (await browser.$(".search-input")).setValue("Órfã");
  await click(browser, ".search-result-row");
  await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 10_000 });
  await assertUnharmed(browser, "the entry found");
});

test("statistics, map and settings", async ({ browser }) => {
  await clickByText(browser, ".sidebar-footer .sidebar-nav-link", ["Writing stats", "Estatísticas de escrita"]);
  await (await browser.$(".stats-page")).waitForDisplayed({ timeout: 10_000 });
  await assertUnharmed(browser, "statistics");
  await click(browser, ".sidebar-footer .sidebar-nav-link:first-child");
  await (await browser.$(".map-mode")).waitForDisplayed({ timeout: 10_000 });
  await visitEach(browser, ".map-mode", "map mode");
  await click(browser, ".sidebar-footer .sidebar-search-button");
  await assertUnharmed(browser, "settings");
}, VISITS);

test("the publishing page, every step of its rail", ({ browser }) => visitPublishingSteps(browser), VISITS);

test("saved without an edit, the file is unchanged byte for byte", async ({ browser }) => {
  assert.equal(await shown(browser, ".dirty-dot"), false, "viewing alone marked the world unsaved");
  const before = statSync(path).mtimeMs;
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => statSync(path).mtimeMs !== before, { timeout: 10_000, timeoutMsg: "Save wrote nothing" });
  await assertUnharmed(browser, "save");
  assert.ok(readFileSync(path).equals(Buffer.from(original, "utf8")), "the saved file differs from the opened one");
});
