import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { dataPath, hostCall } from "../host-call.mjs";
import { waitForViewport } from "../layout.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, labelled, settled, shown, texts } from "../page.mjs";

// A new user's first session, in whatever language the web view picks: texts are matched in both.

async function storedPreference(browser, key) {
  const path = await dataPath(browser, "preferences.json");
  const answer = await hostCall(browser, "fileService.readText", { path });
  return answer.ok ? JSON.parse(answer.value)[key] : undefined;
}

test("first start shows only the consent screen", async ({ browser }) => {
  await (await browser.$(".consent-screen")).waitForDisplayed({ timeout: 10_000 });
  assert.equal(await shown(browser, ".welcome-screen"), false);
  assert.equal(await shown(browser, ".top-bar"), false);
  assert.equal((await texts(browser, ".consent-list li")).length, 7);
});

test("after accepting, the start screen shows and the decision is stored", async ({ browser }) => {
  await click(browser, ".consent-actions .form-button-primary");
  await (await browser.$(".welcome-screen")).waitForDisplayed({ timeout: 5_000 });
  assert.equal(await shown(browser, ".consent-screen"), false);
  await browser.waitUntil(async () => (await storedPreference(browser, "analyticsConsent")) === true, {
    timeout: 5_000,
    timeoutMsg: "the consent decision was not stored",
  });
});

test("creating a world opens its shell (skips the tour)", async ({ browser }) => {
  const name = await browser.$(".welcome-name-input");
  await name.setValue("Atlas");
  await click(browser, ".welcome-submit");
  await click(browser, ".onboarding-skip");
  await (await browser.$(".top-bar")).waitForDisplayed({ timeout: 5_000 });
  assert.deepEqual(await texts(browser, ".universe-name"), ["Atlas"]);
  assert.equal(await shown(browser, ".dirty-dot"), true);
  assert.equal(await shown(browser, ".onboarding-overlay"), false);
});

test("adds two chapters and an entry from the sidebar", async ({ browser }) => {
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  await browser.waitUntil(async () => (await texts(browser, ".chapter-row")).length === 2, { timeout: 5_000 });
  assert.deepEqual(await texts(browser, ".entity-row"), [(await texts(browser, ".entity-row"))[0]]);
  assert.match((await texts(browser, ".entity-row"))[0], /^(New Entry|Nova Entidade)$/);
  assert.equal((await texts(browser, ".entity-row.active")).length, 1);
});

test("renames a chapter in place, spaces included", async ({ browser }) => {
  const [first] = await browser.$$(".chapter-row");
  await first.doubleClick();
  const field = await browser.$(".chapter-rename-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  await browser.keys(["Control", "a"]);
  await browser.keys("O começo");
  await browser.keys("Enter");
  await browser.waitUntil(async () => (await texts(browser, ".chapter-row"))[0] === "O começo", {
    timeout: 5_000,
    timeoutMsg: `the first row reads ${(await texts(browser, ".chapter-row"))[0]}`,
  });
});

test("deletes the other chapter after its question", async ({ browser }) => {
  const [, second] = await browser.$$(".chapter-row");
  await second.click();
  await click(browser, `.chapter-row.active ${labelled("Delete chapter", "Excluir capítulo")}`);
  const body = await browser.$(".modal-card .unsaved-dialog-body");
  await body.waitForDisplayed({ timeout: 5_000 });
  assert.match(await body.getText(), /^(Delete the chapter|Excluir o capítulo) "(New Chapter|Novo Capítulo)"\?$/);
  await click(browser, ".confirm-dialog-actions .form-button-danger");
  await browser.waitUntil(async () => (await texts(browser, ".chapter-row")).length === 1, { timeout: 5_000 });
  assert.deepEqual(await texts(browser, ".chapter-row"), ["O começo"]);
});

test("saves with Ctrl+S through the native save dialog", async ({ browser }) => {
  const path = await dataPath(browser, "atlas-by-shortcut.fabulano");
  await browser.keys(["Control", "s"]);
  await pickInFileDialog(path);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
  const saved = await hostCall(browser, "fileService.readText", { path });
  assert.equal(saved.ok, true, saved.value);
  const { universe } = JSON.parse(saved.value);
  assert.deepEqual(
    universe.chapters.map((chapter) => chapter.title),
    ["O começo"],
  );
  assert.equal(universe.entities.length, 1);
});

test("at 800 px the sidebar becomes a rail with a drawer (changes the window)", async ({ browser }) => {
  await browser.setWindowRect(40, 40, 800, 600);
  await browser.waitUntil(() => shown(browser, ".sidebar-rail"), { timeout: 5_000, timeoutMsg: "no rail" });
  // The sidebar slides out as a drawer; on a loaded machine its slide may start after the rail shows.
  await browser.waitUntil(async () => !(await shown(browser, ".sidebar.sidebar-drawer")), {
    timeout: 5_000,
    timeoutMsg: "the sidebar is still shown beside the rail",
  });
  assert.equal((await browser.$$(".rail-button")).length, 4);

  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await browser.waitUntil(() => shown(browser, ".sidebar-drawer.open .chapter-row"), { timeout: 5_000 });
  await settled(browser); // the drawer slides in
  assert.equal(await shown(browser, ".sidebar-scrim"), true);
});

test("choosing a chapter in the drawer closes it", async ({ browser }) => {
  await click(browser, ".sidebar-drawer.open .chapter-row");
  await browser.waitUntil(async () => !(await shown(browser, ".sidebar-scrim")), { timeout: 5_000 });
  assert.equal((await texts(browser, ".sidebar-drawer.open")).length, 0);
});

test("the dark theme from the settings, narrow (changes the theme)", async ({ browser }) => {
  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await settled(browser); // a click on the sliding drawer lands where its button was a moment before
  await click(browser, ".sidebar-drawer.open .sidebar-search-button");
  await click(browser, `.settings-card ${labelled("Dark theme", "Tema escuro")}`);
  await browser.waitUntil(() => browser.execute(() => document.documentElement.dataset.theme === "dark"), {
    timeout: 5_000,
  });
});

test("the dark shell, wide (changes the window)", async ({ browser }) => {
  await browser.setWindowRect(null, null, 1200, 760);
  await waitForViewport(browser, 1200, 760);
  await browser.waitUntil(async () => !(await shown(browser, ".sidebar-rail")), { timeout: 5_000 });
  await click(browser, ".sidebar-nav-link");
  assert.equal(await shown(browser, ".sidebar"), true);
});

test("New world from the project menu goes back to the start screen", async ({ browser }) => {
  await click(browser, ".project-menu-button");
  await browser.$(".project-menu-item").waitForDisplayed({ timeout: 5_000 });
  const entries = await texts(browser, ".project-menu-item");
  assert.equal(entries.length, 8);
  assert.equal((await browser.$$(".project-menu-divider")).length, 3);
  await click(browser, ".project-menu-item:first-child");
  await (await browser.$(".welcome-screen")).waitForDisplayed({ timeout: 5_000 });
  await browser.waitUntil(async () => (await texts(browser, ".welcome-recent-item")).length === 1, { timeout: 5_000 });
  assert.deepEqual(await texts(browser, ".welcome-recent-item"), ["Atlas"]);
});
