import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { dataPath, hostWrite, relaunch } from "../host-call.mjs";
import { storedCopies } from "../recovery-store.mjs";
import { boxes, overlaps, setWidth, sidewaysScrollers } from "../layout.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, settled, shown, texts, waitForTexts } from "../page.mjs";

// A writer's first hour: looking around never changes the world, save dialogs start where the
// world lives, the pages fit every window width, and a recovery question says whose work it holds.

const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const WIDTHS = [1280, 800, 360];

async function expectSaved(browser, after) {
  await wait(300); // a change would mark the world within a frame or two
  assert.equal(await shown(browser, ".dirty-dot"), false, `the world shows unsaved changes after ${after}`);
}

async function waitUntilSaved(browser) {
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
}

let folder;

test("a world saved in a folder of its own, its chapter ending in a heading", async ({ browser, home }) => {
  folder = join(home, "livros");
  mkdirSync(folder, { recursive: true });
  await createFirstWorld(browser, "Vale");
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const path = join(folder, "vale.fabulano");
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  const title = await pickInFileDialog(path);
  assert.match(title, /^(Save as|Salvar como)$/);
  await browser.waitUntil(() => existsSync(path), { timeout: 10_000, timeoutMsg: "the world was not saved" });

  // As a text written elsewhere can be: its last block a heading, with no paragraph after it.
  const file = JSON.parse(readFileSync(path, "utf8"));
  file.universe.chapters[0].content = {
    type: "doc",
    content: [
      { type: "paragraph", content: [{ type: "text", text: "Era uma vez." }] },
      { type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: "Fim" }] },
    ],
  };
  writeFileSync(path, JSON.stringify(file, null, 2));
  await chooseFromProjectMenu(browser, ["Open…", "Abrir…"]);
  assert.match(await pickInFileDialog(path), /^(Open|Abrir)$/);
  await click(browser, ".chapter-row");
  await browser.waitUntil(() => shown(browser, ".chapter-editor-content h1"), { timeout: 5_000 });
  assert.equal(await shown(browser, ".dirty-dot"), false);
});

test("looking around, remounting the text and switching views never mark it unsaved", async ({ browser }) => {
  // The first save books the words the edited file brought; the one after the views must change nothing.
  const path = join(folder, "vale.fabulano");
  const edited = readFileSync(path);
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => !readFileSync(path).equals(edited), { timeout: 10_000, timeoutMsg: "no first save" });
  const before = readFileSync(path);

  await click(browser, ".chapter-editor-content h1");
  await expectSaved(browser, "a click in the text");
  const history = `.chapter-pane-header .history-toggle-button:last-of-type`;
  await click(browser, history);
  await click(browser, history);
  await click(browser, ".chapter-editor-content h1");
  await expectSaved(browser, "opening and closing the history");

  await click(browser, ".sidebar-footer .sidebar-search-button");
  await click(browser, `.settings-card ${labelled("Dark theme", "Tema escuro")}`);
  await click(browser, `.settings-card ${labelled("Dark theme", "Tema escuro")}`);
  await click(browser, ".settings-segment=English");
  await click(browser, ".chapter-row");
  await click(browser, ".chapter-editor-content h1");
  await expectSaved(browser, "the settings, the theme and the language");

  await chooseFromProjectMenu(browser, ["Help", "Ajuda"]);
  await click(browser, ".chapter-row");
  await click(browser, ".chapter-editor-content h1");
  await expectSaved(browser, "the help page");

  await setWidth(browser, 800);
  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await click(browser, ".sidebar-drawer.open .chapter-row");
  await click(browser, ".chapter-editor-content h1");
  await expectSaved(browser, "the narrow drawer");
  await setWidth(browser, 1280);

  await click(browser, ".entity-row");
  const entityHistory = ".entity-header-actions .history-toggle-button:last-child";
  await click(browser, entityHistory);
  await click(browser, entityHistory);
  await click(browser, ".entity-page .chapter-editor-content .ProseMirror");
  await expectSaved(browser, "the entry's history and description");

  await browser.keys(["Control", "s"]);
  await wait(1_000);
  assert.ok(readFileSync(path).equals(before), "saving an unchanged world changed its file");
});

test("Save as starts beside the open document", async ({ browser }) => {
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog("vale-copia.fabulano");
  await browser.waitUntil(() => existsSync(join(folder, "vale-copia.fabulano")), {
    timeout: 10_000,
    timeoutMsg: "the copy is not beside the document",
  });
});

test("a never-saved world's save dialog starts in the user's folder", async ({ browser, home }) => {
  await chooseFromProjectMenu(browser, ["New world", "Novo fabulano"]);
  const field = await browser.$(".welcome-name-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  await field.setValue("Sem pasta");
  await click(browser, ".welcome-submit");
  await waitForTexts(browser, ".universe-name", ["Sem pasta"], "the top bar names");
  await browser.keys(["Control", "s"]);
  const title = await pickInFileDialog("sem-pasta.fabulano");
  assert.match(title, /^(Save|Salvar)$/);
  await waitUntilSaved(browser);
  assert.ok(existsSync(join(home, "sem-pasta.fabulano")), "the world was not saved in the home folder");
});

test("the save-before-closing card keeps its three buttons on one row (changes the window)", async ({
  browser,
  nativeWindow,
}) => {
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  for (const width of WIDTHS) {
    await setWidth(browser, width);
    await nativeWindow.requestClose();
    await (await browser.$(".unsaved-dialog-actions")).waitForDisplayed({ timeout: 5_000 });
    await settled(browser); // the card scales in from the centre
    const [card, cancel, dontSave, save] = await boxes(browser, [
      ".unsaved-dialog",
      ".unsaved-dialog-actions > .form-button-secondary",
      ".unsaved-dialog-decisions > .form-button-secondary",
      ".unsaved-dialog-decisions > .form-button-primary",
    ]);
    assert.equal(Math.round(card.width), Math.min(420, Math.floor(width * 0.9)), `card at ${width} px`);
    assert.ok(cancel.right < dontSave.left && dontSave.right < save.left, `button order at ${width} px`);
    assert.equal(Math.round(cancel.top), Math.round(save.top), `one row at ${width} px`);
    assert.ok(card.right - save.right < 25, `Save at the card's right end at ${width} px`);
    await click(browser, ".unsaved-dialog-actions > .form-button-secondary");
    await browser.waitUntil(async () => !(await shown(browser, ".unsaved-dialog")), { timeout: 5_000 });
  }
});

test("the entry page and the chapter pane fit narrow windows (changes the window)", async ({ browser }) => {
  await setWidth(browser, 1280);
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 5_000 });
  for (const width of WIDTHS) {
    await setWidth(browser, width);
    const [main, side, name, category, history] = await boxes(browser, [
      ".entity-page-main",
      ".entity-sidebar",
      ".entity-name-input",
      ".category-select",
      ".entity-header-actions .history-toggle-button:last-child",
    ]);
    if (width > 900) assert.ok(side.left >= main.right, "the side column stands beside the main one");
    else assert.ok(side.top >= main.bottom && side.width >= main.width - 1, `the side column below, full width, at ${width} px`);
    assert.ok(name.width >= 150, `the name field is ${name.width} px wide at ${width} px`);
    assert.ok(!overlaps(history, category) && !overlaps(history, name), `the history button overlaps at ${width} px`);
    assert.deepEqual(await sidewaysScrollers(browser), [], `the entry page scrolls sideways at ${width} px`);
  }

  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await click(browser, ".sidebar-drawer.open .chapter-row");
  for (const width of [360, 400]) {
    await setWidth(browser, width);
    const [title] = await boxes(browser, [".chapter-title-input"]);
    assert.ok(title.width >= 150, `the chapter title is ${title.width} px wide at ${width} px`);
    assert.deepEqual(await sidewaysScrollers(browser), [], `the chapter pane scrolls sideways at ${width} px`);
  }
  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await click(browser, ".sidebar-drawer.open .sidebar-search-button");
  await (await browser.$(".settings-card")).waitForDisplayed({ timeout: 5_000 });
  assert.deepEqual(await sidewaysScrollers(browser), [], "the settings scroll sideways at 400 px");
  await chooseFromProjectMenu(browser, ["Help", "Ajuda"]);
  await wait(300);
  assert.deepEqual(await sidewaysScrollers(browser), [], "the help scrolls sideways at 400 px");
  await setWidth(browser, 1280);
});

test("a copy of another world is offered under that world's name (restarts the application)", async ({
  browser,
  settings,
  application,
}) => {
  const other = JSON.parse(readFileSync(join(folder, "vale.fabulano"), "utf8")).universe;
  const slot = await dataPath(browser, "autosave.fabulano.json");
  const copy = { schemaVersion: 1, universe: { ...other, updatedAt: new Date().toISOString() } };
  const written = await hostWrite(browser, "fileService.writeText", slot, JSON.stringify(copy));
  assert.equal(written.ok, true, written.value);
  await application.kill("SIGKILL");

  await relaunch(browser, settings);
  const body = await browser.$(".modal-card .unsaved-dialog-body");
  await body.waitForDisplayed({ timeout: 10_000 });
  const question = await body.getText();
  assert.match(question, /“Vale”.*(discard them|descartá-las)\?$/);
  assert.deepEqual(
    await texts(browser, ".confirm-dialog-actions button"),
    /descartá-las/.test(question)
      ? ["Guardar para depois", "Descartar alterações", "Abrir alterações"]
      : ["Keep for later", "Discard changes", "Open changes"],
  );
  // Keep for later keeps the copy, in a file of its own, for the next start; only the discard button deletes it.
  await click(browser, ".confirm-dialog-actions .form-button-secondary");
  await waitForTexts(browser, ".universe-name", ["Sem pasta"], "the top bar names", 10_000);
  assert.equal(await shown(browser, ".dirty-dot"), false, "the reopened world shows unsaved changes");
  const kept = (await storedCopies(browser)).find(({ universe }) => universe.id === other.id);
  assert.equal(kept?.universe.name, other.name, "the kept copy is gone");
});
