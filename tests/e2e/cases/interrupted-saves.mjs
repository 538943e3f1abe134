import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { plantInterruptedSave, removeFolders, storeFolder } from "../recovery-store.mjs";
import { answerNativeBox } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createSavedWorldWithChapter, shown, waitForTexts } from "../page.mjs";

// What a kill in the middle of a save in place leaves, as the writer meets it at the next start: the whole
// text that save was writing, kept by the host beside the data directory, opens in place of the document's
// remains, unsaved, with a message that the last save did not finish; no question offers to throw it away.
// The same document reached through a linked folder finds that text too. And a kept copy is asked about over the
// start screen when no world opens at start, a key held down answering no question but the one it was pressed for.

const QUESTION = ".modal-card.unsaved-dialog";
// The message box's title, in either language (xdotool takes a regular expression of plain letters best).
const INTERRUPTED_TITLE = "save did not finish|salvamento n";
// Each kill leaves a whole text of its own, named after the kill and longer each time, so that its bytes after
// the name are not where the old text had them.
let kills = 0;

const documentIn = (path) => JSON.parse(readFileSync(path, "utf8"));

test("a saved world with a chapter", async ({ browser, home }) => {
  await createSavedWorldWithChapter(browser, "Atlas", join(home, "atlas.fabulano"));
});

// Killed while a save in place wrote `whole` over the document: the host's copy of the whole text in the store
// (or, with `byEarlierVersion`, where a version before the store kept it), and the document as `remains` of old
// and new bytes.
async function killDuringSaveInPlace(browser, application, atlas, remainsOf, byEarlierVersion = false) {
  const old = readFileSync(atlas, "utf8");
  const saved = documentIn(atlas);
  kills += 1;
  const name = `Atlas inteiro ${"i".repeat(kills)}`;
  const whole = JSON.stringify({ ...saved, universe: { ...saved.universe, name } }, null, 2);
  const store = await storeFolder(browser);
  const earlier = await dataPath(browser, `in-place-saves/${createHash("sha256").update(atlas).digest("hex")}`);
  await application.kill("SIGKILL");
  removeFolders(store, join(earlier, ".."));
  let copy = earlier;
  if (byEarlierVersion) {
    mkdirSync(join(earlier, ".."), { recursive: true, mode: 0o700 });
    writeFileSync(earlier, whole, { mode: 0o600 });
  } else {
    copy = plantInterruptedSave(store, atlas, whole);
  }
  writeFileSync(atlas, remainsOf(old, whole));
  return { name, copy, store };
}

const torn = (old, whole) => whole.slice(0, Math.floor(whole.length / 2)) + old.slice(Math.floor(whole.length / 2));

async function expectWholeTextOpen(browser, name) {
  await answerNativeBox(INTERRUPTED_TITLE, "no message said that the last save did not finish");
  await waitForTexts(browser, ".universe-name", [name], "the top bar names", 10_000);
  assert.equal(await shown(browser, ".dirty-dot"), true);
  assert.equal(await shown(browser, QUESTION), false);
}

for (const [how, withArgument, byEarlierVersion] of [
  ["a plain start", false, false],
  ["a start with the document as argument", true, false],
  ["a plain start after an update, the copy kept by the version before", false, true],
]) {
  test(
    `a document cut short by a kill during its save in place: ${how} opens the whole text, and a save writes it back (restarts the application)`,
    async ({ browser, settings, home, application }) => {
      const atlas = join(home, "atlas.fabulano");
      const { name, copy, store } = await killDuringSaveInPlace(browser, application, atlas, torn, byEarlierVersion);
      await relaunch(browser, settings, ...(withArgument ? [atlas] : []));
      await expectWholeTextOpen(browser, name);

      await chooseFromProjectMenu(browser, ["Save", "Salvar"]);
      await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 10_000 });
      assert.equal(documentIn(atlas).universe.name, name);
      assert.deepEqual(documentIn(atlas).universe.chapters.map((chapter) => chapter.title), ["O começo"]);
      assert.equal(existsSync(copy), false, "the kept text stays after the save wrote it");
      assert.deepEqual(existsSync(store) ? readdirSync(store) : [], [], "the store keeps a copy after the save wrote it");
    },
    { timeoutMs: 90_000 },
  );
}

test(
  "a kill before the save in place touched the document: the document still reads, yet the whole text opens, with no question offering to discard it (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    const { name } = await killDuringSaveInPlace(browser, application, atlas, (old) => old);
    await relaunch(browser, settings);
    await expectWholeTextOpen(browser, name);
  },
  { timeoutMs: 60_000 },
);

test(
  "a save in place killed, then the document named at launch through a linked folder: the whole text opens, and a save through the link writes it and removes the copy (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    const { name, copy, store } = await killDuringSaveInPlace(browser, application, atlas, torn);
    symlinkSync(home, join(home, "ligacao"));
    await relaunch(browser, settings, join(home, "ligacao", "atlas.fabulano"));
    await expectWholeTextOpen(browser, name);

    await chooseFromProjectMenu(browser, ["Save", "Salvar"]);
    await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 10_000 });
    assert.equal(documentIn(atlas).universe.name, name);
    assert.equal(existsSync(copy), false, "the kept text stays after the save through the link wrote it");
    assert.deepEqual(readdirSync(store), [], "the store keeps a copy after the save through the link wrote it");
  },
  { timeoutMs: 60_000 },
);

// Killed with kept copies of `worlds` (id and name; the saved world's text otherwise) and no world to reopen, as the
// version before the store of copies kept them.
async function keepCopiesOf(browser, application, home, worlds) {
  const preferencesPath = await dataPath(browser, "preferences.json");
  const slot = await dataPath(browser, "autosave.fabulano.json");
  const saved = documentIn(join(home, "atlas.fabulano")).universe;
  const copies = [];
  for (const world of worlds) {
    copies.push({ path: await dataPath(browser, `kept-copies/${world.id}.fabulano.json`), universe: { ...saved, ...world } });
  }
  const store = await storeFolder(browser);
  await application.kill("SIGKILL");
  removeFolders(store);
  const { lastOpenedFile: _, ...preferences } = JSON.parse(readFileSync(preferencesPath, "utf8"));
  writeFileSync(preferencesPath, JSON.stringify({ ...preferences, keptCopies: worlds.map((world) => `${world.id}.fabulano.json`) }));
  rmSync(slot, { force: true });
  for (const { path, universe } of copies) {
    mkdirSync(join(path, ".."), { recursive: true });
    writeFileSync(path, JSON.stringify({ schemaVersion: 1, universe }));
  }
}

test(
  "a kept copy with no world to reopen: asked about over the start screen, and opened (restarts the application)",
  async ({ browser, settings, home, application }) => {
    await keepCopiesOf(browser, application, home, [{ id: "outro-mundo", name: "Outro mundo" }]);
    await relaunch(browser, settings);
    const question = await browser.$(QUESTION);
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(await question.$(".unsaved-dialog-body").getText(), /Outro mundo/);
    assert.equal(await shown(browser, ".welcome-name-input"), true);
    await click(browser, `${QUESTION} .form-button-primary`);
    await waitForTexts(browser, ".universe-name", ["Outro mundo"], "the top bar names", 10_000);
    assert.equal(await shown(browser, ".dirty-dot"), true);
  },
  { timeoutMs: 60_000 },
);

const run = promisify(execFile);
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

test(
  "two kept copies asked about at start: Enter held down on the first question, its repeats coming from the X server, leaves the second unanswered (restarts the application)",
  async ({ browser, settings, home, application }) => {
    await keepCopiesOf(browser, application, home, [
      { id: "outro-mundo", name: "Outro mundo" },
      { id: "terceiro-mundo", name: "Terceiro mundo" },
    ]);
    await relaunch(browser, settings);
    const question = await browser.$(QUESTION);
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(await question.$(".unsaved-dialog-body").getText(), /Outro mundo/);
    await run("xdotool", ["keydown", "Return"]);
    await wait(1500);
    await run("xdotool", ["keyup", "Return"]);
    await waitForTexts(browser, ".universe-name", ["Outro mundo"], "the top bar names", 10_000);
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(await question.$(".unsaved-dialog-body").getText(), /Terceiro mundo/);
    await wait(500);
    assert.equal(await shown(browser, QUESTION), true, "the held Enter answered the second question");
    await run("xdotool", ["key", "Escape"]);
    await browser.waitUntil(async () => !(await shown(browser, QUESTION)), { timeout: 10_000 });
  },
  { timeoutMs: 60_000 },
);
