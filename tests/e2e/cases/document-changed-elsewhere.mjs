import assert from "node:assert/strict";
import { existsSync, readFileSync, renameSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, renameOpenChapter, shown, waitForTexts } from "../page.mjs";

// A document another program changes while it is open (a synced folder, a second editor): a save asks before it
// writes over that change, and neither text is lost without the writer's answer.

// The autosave writes every 30 seconds; the copy can take that long to show after an edit.
const AUTOSAVE_WAIT_MS = 40_000;

const document = (home) => join(home, "atlas.fabulano");
const elsewhere = (home) => join(home, "atlas-minha-versao.fabulano");
const onDisk = (path) => JSON.parse(readFileSync(path, "utf8")).universe;
const chapterTitles = (path) => onDisk(path).chapters.map((chapter) => chapter.title);

// The document as another program writes it: the same world under another name.
function changedText(path, name) {
  const file = JSON.parse(readFileSync(path, "utf8"));
  file.universe.name = name;
  return JSON.stringify(file, null, 2);
}

async function waitUntilSaved(browser) {
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
}

// Edits the open chapter's title and presses Ctrl+S; resolves once the question about the other program shows.
async function editAndSaveUntilAsked(browser, title) {
  await renameOpenChapter(browser, title);
  await browser.keys(["Control", "s"]);
  const question = await browser.$(".modal-card.unsaved-dialog");
  await question.waitForDisplayed({ timeout: 10_000, timeoutMsg: "the save did not ask about the other program's change" });
  assert.match(await question.$(".unsaved-dialog-title").getText(), /^(Changed by another program|Alterado por outro programa)$/);
}

test("a world saved where the save dialog says", async ({ browser, home }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await renameOpenChapter(browser, "O começo");
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(document(home));
  await waitUntilSaved(browser);
});

test("rewritten in place by another program, Save asks; Escape cancels and leaves both texts", async ({ browser, home }) => {
  const inode = statSync(document(home)).ino;
  writeFileSync(document(home), changedText(document(home), "Atlas, pelo outro programa"));
  assert.equal(statSync(document(home)).ino, inode);
  await editAndSaveUntilAsked(browser, "Meu texto");
  await browser.keys("Escape");
  await browser.waitUntil(async () => !(await shown(browser, ".modal-card")), { timeout: 5_000 });
  assert.equal(onDisk(document(home)).name, "Atlas, pelo outro programa");
  assert.deepEqual(chapterTitles(document(home)), ["O começo"]);
  assert.equal(await shown(browser, ".dirty-dot"), true);
});

test("Save asks again; Enter saves elsewhere, through the save dialog, and the other program's text stays", async ({ browser, home }) => {
  await browser.keys(["Control", "s"]);
  await browser.$(".modal-card.unsaved-dialog").waitForDisplayed({ timeout: 10_000 });
  await browser.keys("Enter");
  await pickInFileDialog(elsewhere(home));
  await waitUntilSaved(browser);
  assert.deepEqual(chapterTitles(elsewhere(home)), ["Meu texto"]);
  assert.equal(onDisk(document(home)).name, "Atlas, pelo outro programa");
  assert.deepEqual(chapterTitles(document(home)), ["O começo"]);
});

test("replaced by rename by another program, Save asks; Overwrite writes the writer's text", async ({ browser, home }) => {
  const replacement = join(home, ".atlas-minha-versao.fabulano.tmp");
  writeFileSync(replacement, changedText(elsewhere(home), "Atlas, trocado pelo outro programa"));
  renameSync(replacement, elsewhere(home));
  await editAndSaveUntilAsked(browser, "Meu texto, de novo");
  await click(browser, ".confirm-dialog-actions .form-button-danger");
  await waitUntilSaved(browser);
  assert.equal(onDisk(elsewhere(home)).name, "Atlas");
  assert.deepEqual(chapterTitles(elsewhere(home)), ["Meu texto, de novo"]);
});

test("closing the window, Save in the closing question asks above it; Cancel keeps the window, both texts and the question to close", async ({ browser, home, nativeWindow }) => {
  writeFileSync(elsewhere(home), changedText(elsewhere(home), "Atlas, de novo pelo outro programa"));
  await renameOpenChapter(browser, "Meu texto ao fechar");
  await nativeWindow.requestClose();
  await click(browser, ".unsaved-dialog-actions .form-button-primary");
  await browser.$(".confirm-dialog-actions").waitForDisplayed({ timeout: 10_000, timeoutMsg: "the save did not ask" });
  // Drawn above every other card: later in the page at the same layer, or at a higher one.
  const onTop = await browser.execute(() => {
    const question = document.querySelector(".confirm-dialog-actions").closest(".modal-overlay");
    const layer = (overlay) => Number(getComputedStyle(overlay).zIndex);
    return [...document.querySelectorAll(".modal-overlay")].every(
      (overlay) =>
        overlay === question ||
        layer(overlay) < layer(question) ||
        (layer(overlay) === layer(question) && (overlay.compareDocumentPosition(question) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0),
    );
  });
  assert.equal(onTop, true, "the question is drawn below the closing question");
  await browser.keys("Escape");
  await browser.waitUntil(async () => !(await shown(browser, ".confirm-dialog-actions")), { timeout: 5_000 });
  assert.equal(await shown(browser, ".unsaved-dialog-actions"), true);
  assert.equal(onDisk(elsewhere(home)).name, "Atlas, de novo pelo outro programa");
  await click(browser, ".unsaved-dialog-actions .form-button-secondary");
  await browser.waitUntil(async () => !(await shown(browser, ".modal-card")), { timeout: 5_000 });
  assert.equal(await shown(browser, ".dirty-dot"), true);
  // The writer's text goes over the other program's now, as they answer.
  await browser.keys(["Control", "s"]);
  await click(browser, ".confirm-dialog-actions .form-button-danger");
  await waitUntilSaved(browser);
});

test("with nothing changed outside since, Save asks nothing", async ({ browser, home }) => {
  await renameOpenChapter(browser, "Meu texto, pela terceira vez");
  await browser.keys(["Control", "s"]);
  await waitUntilSaved(browser);
  assert.equal(await shown(browser, ".modal-card"), false);
  assert.deepEqual(chapterTitles(elsewhere(home)), ["Meu texto, pela terceira vez"]);
});

test(
  "killed while the question shows, the next start keeps the other program's file and offers the writer's text back (restarts the application)",
  async ({ browser, home, settings, application }) => {
    writeFileSync(elsewhere(home), changedText(elsewhere(home), "Atlas, antes do fim"));
    await editAndSaveUntilAsked(browser, "Meu texto antes do fim");
    const copy = await dataPath(browser, "autosave.fabulano.json");
    await browser.waitUntil(() => existsSync(copy) && onDisk(copy).chapters.some((chapter) => chapter.title === "Meu texto antes do fim"), {
      timeout: AUTOSAVE_WAIT_MS,
      interval: 250,
      timeoutMsg: "no autosave copy holds the writer's text",
    });
    await application.kill("SIGKILL");

    await relaunch(browser, settings);
    const question = await browser.$(".modal-card.unsaved-dialog");
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(await question.$(".unsaved-dialog-title").getText(), /^(Recover unsaved changes|Recuperar alterações não salvas)$/);
    assert.equal(onDisk(elsewhere(home)).name, "Atlas, antes do fim");
    await click(browser, ".confirm-dialog-actions .form-button-primary");
    await waitForTexts(browser, ".chapter-row", ["Meu texto antes do fim"], "the sidebar lists");
    assert.equal(await shown(browser, ".dirty-dot"), true);
    assert.equal(onDisk(elsewhere(home)).name, "Atlas, antes do fim");
  },
  { timeoutMs: 90_000 },
);
