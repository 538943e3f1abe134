import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";
import { useSiteAnnouncing } from "../loopback-site.mjs";
import { click, createFirstWorld, createWorldOnStartScreen, labelled, shown } from "../page.mjs";
import { assertShownInTheme } from "../theme-look.mjs";

// The update notice against the maker's web site as the program sees it: a version file on a local
// stand-in of the site, announcing a newer version; dismissed, the notice stays away after a restart.

const site = useSiteAnnouncing("9.0.0");

const NOTICE = ".update-notice";
const versionFileLooks = () => site().requests.filter((path) => path === "/versao.json").length;

async function waitForNotice(browser) {
  const notice = await browser.$(NOTICE);
  await notice.waitForDisplayed({ timeout: 10_000, timeoutMsg: "no update notice showed" });
  return notice;
}

test("a newer version on the site shows the notice above the top bar (screenshot, light)", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  const notice = await waitForNotice(browser);
  assert.match(
    await notice.$(".update-notice-text").getText(),
    /^(Fabulanos 9\.0\.0 is available\.|A versão 9\.0\.0 do Fabulanos já está disponível\.)$/,
  );
  assert.equal(versionFileLooks(), 1);
  // The notice sits right above the top bar, across the whole window.
  const layout = await browser.execute((selector) => {
    const bar = document.querySelector(selector);
    return { next: bar.nextElementSibling.className, width: bar.offsetWidth, window: window.innerWidth };
  }, NOTICE);
  assert.deepEqual(layout, { next: "top-bar", width: layout.window, window: layout.window });
  // A build without a configured update key offers nothing to install.
  assert.equal(await shown(browser, ".update-notice-install"), false);
});

test("the notice in the dark theme (screenshot, changes the theme)", async ({ browser }) => {
  await click(browser, ".sidebar-footer .sidebar-search-button");
  await click(browser, `.settings-card [role="switch"]:is(${labelled("Dark theme", "Tema escuro")})`);
  await browser.waitUntil(() => browser.execute(() => document.documentElement.dataset.theme === "dark"), {
    timeout: 5_000,
    timeoutMsg: "the dark theme did not apply",
  });
  await waitForNotice(browser);
  await assertShownInTheme(browser, NOTICE, "dark");
});

test("dismissed, the notice stays away after a restart (restarts the application)", async ({ browser, settings }) => {
  await click(browser, `${NOTICE} ${labelled("Dismiss", "Dispensar")}`);
  await browser.waitUntil(async () => !(await shown(browser, NOTICE)), { timeout: 5_000, timeoutMsg: "the notice stayed" });
  const stored = await hostCall(browser, "keyValueStore.get", { path: "preferences.json", key: "updateNoticeDismissedVersion" });
  assert.equal(stored.value, "9.0.0");

  // Without this the next start would not look at all: one look a day.
  await hostCall(browser, "keyValueStore.set", { path: "preferences.json", key: "updateCheckLastAt", value: 0 });
  await hostCall(browser, "keyValueStore.save", { path: "preferences.json" });
  await relaunch(browser, settings);
  await createWorldOnStartScreen(browser, "Atlas");
  await browser.waitUntil(() => versionFileLooks() === 2, { timeout: 10_000, timeoutMsg: "the next start did not look" });
  // The answer has had time to come back: the world is open and nothing is announced.
  await browser.pause(1_000);
  assert.equal(await shown(browser, NOTICE), false);
});
