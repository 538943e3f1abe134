import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, renameOpenChapter, shown, waitForTexts } from "../page.mjs";

// A world's life on disk as a user lives it: saved where the save dialog says, reopened at the next
// start, and its unsaved changes brought back after the program was killed.

// The autosave writes every 30 seconds; the copy can take that long to show after an edit.
const AUTOSAVE_WAIT_MS = 40_000;

const chapterTitles = (path) => JSON.parse(readFileSync(path, "utf8")).universe.chapters.map((chapter) => chapter.title);

test("a new world with a titled chapter", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await renameOpenChapter(browser, "O começo");
  assert.equal(await shown(browser, ".dirty-dot"), true);
});

test("Save as writes the world to the path typed in the save dialog", async ({ browser, home }) => {
  const path = join(home, "atlas-salvo.fabulano");
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(path);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
  assert.equal(JSON.parse(readFileSync(path, "utf8")).universe.name, "Atlas");
  assert.deepEqual(chapterTitles(path), ["O começo"]);
});

test("closed and started again, the world reopens (restarts the application)", async ({
  browser,
  settings,
  nativeWindow,
}) => {
  await nativeWindow.requestClose();
  await nativeWindow.waitUntilClosed();
  await relaunch(browser, settings);
  await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
  await waitForTexts(browser, ".chapter-row", ["O começo"], "the sidebar lists");
  assert.equal(await shown(browser, ".dirty-dot"), false);
});

test(
  "killed with unsaved changes, the next start offers them back and Open changes restores them (restarts the application)",
  async ({ browser, settings, application }) => {
    await click(browser, ".chapter-row");
    await renameOpenChapter(browser, "O começo do fim");
    const copy = await dataPath(browser, "autosave.fabulano.json");
    await browser.waitUntil(
      () => existsSync(copy) && chapterTitles(copy).includes("O começo do fim"),
      { timeout: AUTOSAVE_WAIT_MS, interval: 250, timeoutMsg: "no autosave copy holds the change" },
    );
    await application.kill("SIGKILL");

    await relaunch(browser, settings);
    const question = await browser.$(".modal-card.unsaved-dialog");
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(
      await question.$(".unsaved-dialog-title").getText(),
      /^(Recover unsaved changes|Recuperar alterações não salvas)$/,
    );
    await click(browser, ".confirm-dialog-actions .form-button-primary");
    await waitForTexts(browser, ".chapter-row", ["O começo do fim"], "the sidebar lists");
    assert.equal(await shown(browser, ".modal-card"), false);
    assert.equal(await shown(browser, ".dirty-dot"), true);
  },
  { timeoutMs: 75_000 },
);
