import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { earlierKeptFolder, removeFolders, storedCopies, storeFolder } from "../recovery-store.mjs";
import { chooseFromProjectMenu, click, createSavedWorldWithChapter, renameOpenChapter, shown, waitForTexts } from "../page.mjs";

// Unsaved work of a world that is not the open one, as the writer meets it at the next start: kept for
// later, it comes back; the open world goes on being autosaved meanwhile; only Discard throws work away;
// and the recovery question is answered from the keyboard alone.

// The autosave writes every 30 seconds; the copy can take that long to show after an edit.
const AUTOSAVE_WAIT_MS = 40_000;
const QUESTION = ".modal-card.unsaved-dialog";
const OTHER_WORLD = "Outro mundo";

const universeIn = (path) => JSON.parse(readFileSync(path, "utf8")).universe;

async function questionShown(browser) {
  const question = await browser.$(QUESTION);
  await question.waitForDisplayed({ timeout: 10_000 });
  return question.$(".unsaved-dialog-body").getText();
}

async function questionGone(browser) {
  await browser.waitUntil(async () => !(await shown(browser, QUESTION)), { timeout: 5_000, timeoutMsg: "the question stays" });
}

const focusedText = (browser) => browser.execute(() => document.activeElement?.textContent ?? "");

// The slot as an earlier run left it: another world's unsaved work, written as the autosave writes it.
async function leaveOtherWorldInSlot(browser, atlasPath) {
  const other = { ...universeIn(atlasPath), id: "outro-mundo", name: OTHER_WORLD, updatedAt: "2026-01-01T00:00:00.000Z" };
  writeFileSync(await dataPath(browser, "autosave.fabulano.json"), JSON.stringify({ schemaVersion: 1, universe: other }));
}

async function waitForSlotWith(browser, chapterTitle) {
  const slot = await dataPath(browser, "autosave.fabulano.json");
  await browser.waitUntil(
    () => existsSync(slot) && universeIn(slot).chapters.some((chapter) => chapter.title === chapterTitle),
    { timeout: AUTOSAVE_WAIT_MS, interval: 250, timeoutMsg: "no autosave copy holds the change" },
  );
}

const keptCopyOfOtherWorld = async (browser) => (await storedCopies(browser)).find(({ universe }) => universe.id === "outro-mundo");

test("a saved world with a chapter", async ({ browser, home }) => {
  await createSavedWorldWithChapter(browser, "Atlas", join(home, "atlas.fabulano"));
});

test(
  "another world's copy kept for later with Escape: the open world goes on being autosaved, and both come back after a kill (restarts the application)",
  async ({ browser, settings, home, application }) => {
    await leaveOtherWorldInSlot(browser, join(home, "atlas.fabulano"));
    await application.kill("SIGKILL");
    await relaunch(browser, settings);
    assert.match(await questionShown(browser), new RegExp(OTHER_WORLD));
    await browser.keys(["Escape"]);
    await questionGone(browser);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names");
    const keptCopy = await keptCopyOfOtherWorld(browser);
    assert.equal(keptCopy.universe.name, OTHER_WORLD);
    // Unsaved text, readable by the writer alone.
    assert.deepEqual([statSync(join(keptCopy.path, "..")).mode & 0o777, statSync(keptCopy.path).mode & 0o777], [0o700, 0o600]);

    await click(browser, ".chapter-row");
    await renameOpenChapter(browser, "O começo do meio");
    await waitForSlotWith(browser, "O começo do meio");
    await application.kill("SIGKILL");

    await relaunch(browser, settings);
    assert.match(await questionShown(browser), new RegExp(OTHER_WORLD));
    await browser.keys(["Escape"]);
    await browser.waitUntil(async () => !(await questionShown(browser)).includes(OTHER_WORLD), { timeout: 5_000 });
    await browser.keys(["Enter"]);
    await questionGone(browser);
    await waitForTexts(browser, ".chapter-row", ["O começo do meio"], "the sidebar lists");
    assert.equal(await shown(browser, ".dirty-dot"), true);
  },
  { timeoutMs: 90_000 },
);

test(
  "a document named at launch while the slot holds another world's work: that work is offered at once, and kept for later at the next start (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    await chooseFromProjectMenu(browser, ["Save", "Salvar"]);
    await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 10_000 });
    await leaveOtherWorldInSlot(browser, atlas);
    await application.kill("SIGKILL");
    await relaunch(browser, settings, atlas);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
    assert.match(await questionShown(browser), new RegExp(OTHER_WORLD));
    await browser.keys(["Escape"]);
    await questionGone(browser);

    await click(browser, ".chapter-row");
    await renameOpenChapter(browser, "O começo duplo");
    await waitForSlotWith(browser, "O começo duplo");
    assert.equal((await keptCopyOfOtherWorld(browser))?.universe.name, OTHER_WORLD);
    await application.kill("SIGKILL");

    await relaunch(browser, settings);
    assert.match(await questionShown(browser), new RegExp(OTHER_WORLD));
    await click(browser, `${QUESTION} .form-button-primary`);
    await waitForTexts(browser, ".universe-name", [OTHER_WORLD], "the top bar names");
    assert.equal(await shown(browser, ".dirty-dot"), true);
  },
  { timeoutMs: 90_000 },
);

// Killed with nothing kept and Atlas to reopen at the next start; `slotUniverse`, when given, left in the slot.
async function killWithNothingKept(browser, application, atlas, slotUniverse) {
  const slot = await dataPath(browser, "autosave.fabulano.json");
  const folders = [await storeFolder(browser), await earlierKeptFolder(browser)];
  const preferencesPath = await dataPath(browser, "preferences.json");
  await application.kill("SIGKILL");
  removeFolders(...folders);
  const { keptCopies: _, ...preferences } = JSON.parse(readFileSync(preferencesPath, "utf8"));
  writeFileSync(preferencesPath, JSON.stringify({ ...preferences, lastOpenedFile: atlas }));
  if (slotUniverse) writeFileSync(slot, JSON.stringify({ schemaVersion: 1, universe: slotUniverse }));
}

// Killed, with later work on Atlas in the slot and nothing else kept: the next start asks about it alone.
async function killWithLaterWorkOnAtlas(browser, application, atlas) {
  const later = { ...universeIn(atlas), name: "Atlas revisto", updatedAt: "2099-01-01T00:00:00.000Z" };
  await killWithNothingKept(browser, application, atlas, later);
}

// Whether the slot or a kept copy holds the world of this name.
async function anyCopyHolds(browser, name) {
  const slot = await dataPath(browser, "autosave.fabulano.json");
  if (existsSync(slot) && universeIn(slot).name === name) return true;
  return (await storedCopies(browser)).some(({ universe }) => universe.name === name);
}

const focusInMainView = (browser) => browser.execute(() => document.activeElement?.closest(".main-panel") !== null && document.activeElement !== document.body);

test(
  "later work on the reopened world: Escape keeps it, and only Discard, reached with Tab, deletes it (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    await killWithLaterWorkOnAtlas(browser, application, atlas);
    await relaunch(browser, settings);
    assert.match(await questionShown(browser), /(newer than the file|mais recentes que o arquivo)/);
    await browser.keys(["Escape"]);
    await questionGone(browser);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names");
    await browser.waitUntil(() => focusInMainView(browser), { timeout: 5_000, timeoutMsg: "the keyboard is not in the main view" });

    await application.kill("SIGKILL");
    await relaunch(browser, settings);
    assert.match(await questionShown(browser), /(newer than the file|mais recentes que o arquivo)/);
    await browser.keys(["Tab"]);
    await browser.keys(["Tab"]);
    assert.match(await focusedText(browser), /^(Discard changes|Descartar alterações)$/);
    await browser.keys(["Enter"]);
    await questionGone(browser);
    // The discard removes the copy after the question has gone: a kill before that asks again, as it should.
    await browser.waitUntil(async () => !(await anyCopyHolds(browser, "Atlas revisto")), {
      timeout: 10_000,
      timeoutMsg: "the discarded copy is still on disk",
    });

    await application.kill("SIGKILL");
    await relaunch(browser, settings);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    assert.equal(await shown(browser, QUESTION), false);
  },
  { timeoutMs: 90_000 },
);

test(
  "the recovery question from the keyboard: arrows and Tab go round its three buttons, Enter answers the focused one, and the keyboard lands in the opened view (restarts the application)",
  async ({ browser, settings, home, application }) => {
    await killWithLaterWorkOnAtlas(browser, application, join(home, "atlas.fabulano"));
    await relaunch(browser, settings);
    await questionShown(browser);
    const stops = [];
    for (const key of [["ArrowLeft"], ["ArrowLeft"], ["ArrowRight"], ["Shift", "Tab"], ["Tab"], ["Tab"]]) {
      await browser.keys(key);
      stops.push(await focusedText(browser));
    }
    const english = ["Discard changes", "Keep for later", "Discard changes", "Keep for later", "Discard changes", "Open changes"];
    const portuguese = ["Descartar alterações", "Guardar para depois", "Descartar alterações", "Guardar para depois", "Descartar alterações", "Abrir alterações"];
    assert.ok([english, portuguese].some((expected) => JSON.stringify(expected) === JSON.stringify(stops)), JSON.stringify(stops));
    await browser.keys(["Enter"]);
    await questionGone(browser);
    await waitForTexts(browser, ".universe-name", ["Atlas revisto"], "the top bar names");
    assert.equal(await shown(browser, ".dirty-dot"), true);
    await browser.waitUntil(() => focusInMainView(browser), { timeout: 5_000, timeoutMsg: "the keyboard is not in the main view" });
  },
  { timeoutMs: 60_000 },
);

// Killed with kept copies as earlier starts of the version before the store of copies left them: two of another
// world, and one of Atlas older than its file.
async function killWithKeptCopies(browser, application, atlas) {
  const kept = await earlierKeptFolder(browser);
  const store = await storeFolder(browser);
  const preferencesPath = await dataPath(browser, "preferences.json");
  const slot = await dataPath(browser, "autosave.fabulano.json");
  const saved = universeIn(atlas);
  const copies = {
    "outro-mundo.fabulano.json": { ...saved, id: "outro-mundo", name: OTHER_WORLD, updatedAt: "2026-01-01T00:00:00.000Z" },
    "outro-mundo-2.fabulano.json": { ...saved, id: "outro-mundo", name: "Outro mundo revisto", updatedAt: "2026-01-02T00:00:00.000Z" },
    [`${saved.id}.fabulano.json`]: { ...saved, name: "Atlas guardado", updatedAt: "2000-01-01T00:00:00.000Z" },
  };
  await application.kill("SIGKILL");
  removeFolders(kept, store);
  rmSync(slot, { force: true });
  mkdirSync(kept, { recursive: true });
  for (const [name, universe] of Object.entries(copies)) writeFileSync(join(kept, name), JSON.stringify({ schemaVersion: 1, universe }));
  const preferences = JSON.parse(readFileSync(preferencesPath, "utf8"));
  writeFileSync(preferencesPath, JSON.stringify({ ...preferences, lastOpenedFile: atlas, keptCopies: Object.keys(copies) }));
}

async function questionsAnsweredWithEscape(browser) {
  const bodies = [];
  for (;;) {
    const question = await browser.$(QUESTION);
    const appeared = await question.waitForDisplayed({ timeout: 3_000 }).then(() => true, () => false);
    if (!appeared) return bodies;
    const body = await question.$(".unsaved-dialog-body").getText();
    bodies.push(body);
    await browser.keys(["Escape"]);
    await browser.waitUntil(async () => !(await shown(browser, QUESTION)) || (await questionShown(browser)) !== body, { timeout: 5_000 });
  }
}

test(
  "kept copies with the document named at launch: one question per world, for its latest copy, an older copy of the open world included, and again at the next start (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    await killWithKeptCopies(browser, application, atlas);
    await relaunch(browser, settings, atlas);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
    const asked = await questionsAnsweredWithEscape(browser);
    assert.equal(asked.length, 2, JSON.stringify(asked));
    assert.match(asked[0], /Outro mundo revisto/);
    assert.match(asked[1], /Atlas guardado/);

    await application.kill("SIGKILL");
    await relaunch(browser, settings);
    assert.equal((await questionsAnsweredWithEscape(browser)).length, 2);
  },
  { timeoutMs: 90_000 },
);

test(
  "a later launch: naming the open document asks nothing; naming another asks with Keep for later, which keeps the unsaved work (restarts the application)",
  async ({ browser, settings, home, application }) => {
    const atlas = join(home, "atlas.fabulano");
    const other = join(home, "outro.fabulano");
    writeFileSync(other, JSON.stringify({ schemaVersion: 1, appVersion: "1.9.0", universe: { ...universeIn(atlas), id: "outro", name: "Outro" } }, null, 2));
    await killWithNothingKept(browser, application, atlas);
    await relaunch(browser, settings);
    await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
    await click(browser, ".chapter-row");
    await renameOpenChapter(browser, "O começo entregue");
    assert.equal(await shown(browser, ".dirty-dot"), true);

    assert.equal(spawnSync(settings.binary, [atlas], { timeout: 20_000 }).status, 0);
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    assert.equal(await shown(browser, QUESTION), false);
    assert.equal(await shown(browser, ".dirty-dot"), true);

    assert.equal(spawnSync(settings.binary, [other], { timeout: 20_000 }).status, 0);
    assert.match(await questionShown(browser), /Atlas/);
    assert.match(await focusedText(browser), /^(Keep for later|Guardar para depois)$/);
    await browser.keys(["Enter"]);
    await waitForTexts(browser, ".universe-name", ["Outro"], "the top bar names", 10_000);
    assert.equal(await anyCopyHolds(browser, "Atlas"), true);
  },
  { timeoutMs: 90_000 },
);
