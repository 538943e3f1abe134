import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { test } from "../harness.mjs";
import { answerNativeBox, pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, texts, waitForTexts } from "../page.mjs";

// The generated 400,000-word universe of the store's benchmark, saved and reopened through the
// interface, timed from the user's key press or click to the answer on screen; and a broken file
// opened beside it.
const root = fileURLToPath(new URL("../../..", import.meta.url));
const CHAPTERS = 120;

// The benchmark universe as its document file, written with the front end's own serialisation.
async function benchmarkDocument() {
  const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;
  const [{ generateUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("bench/ui/generateUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  return serializeDocumentFile(generateUniverse());
}

// Runs `act` and resolves to the milliseconds from the first key press or click it makes to the
// moment the page first meets `done`: no element matches `gone`, or an element of `shows[0]` reads
// `shows[1]`.
async function timedInPage(browser, act, done) {
  await browser.execute((done) => {
    const met = () =>
      done.gone
        ? document.querySelector(done.gone) === null
        : [...document.querySelectorAll(done.shows[0])].some((node) => node.textContent === done.shows[1]);
    const timing = (window.uiTiming = {});
    const start = () => (timing.start ??= performance.now());
    window.addEventListener("keydown", start, { capture: true, once: true });
    window.addEventListener("click", start, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (timing.start === undefined || !met()) return;
      timing.end = performance.now();
      observer.disconnect();
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  }, done);
  await act();
  // Waited for however long a busy machine takes: the figure is printed, the benchmark in bench/ judges it.
  await browser.waitUntil(() => browser.execute(() => window.uiTiming.end !== undefined), {
    timeout: 60_000,
    interval: 50,
    timeoutMsg: `the page never showed ${JSON.stringify(done)}`,
  });
  return browser.execute(() => window.uiTiming.end - window.uiTiming.start);
}

test("saves the 400,000-word universe and reopens it from the start screen (benchmark)", async ({ browser, home }) => {
  const path = join(home, "benchmark.fabulano");
  writeFileSync(path, await benchmarkDocument());
  await click(browser, ".consent-actions .form-button-primary");
  await click(browser, ".welcome-open-link");
  await pickInFileDialog(path);
  await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 60_000);
  await click(browser, ".onboarding-skip");

  // An edit first, so that the save's end shows: the unsaved mark goes.
  await click(browser, ".entity-row");
  await (await browser.$(".entity-page .entity-name-input")).click();
  await browser.keys("End");
  await browser.keys(" Segundo");
  await (await browser.$(".dirty-dot")).waitForDisplayed({ timeout: 5_000 });
  const saveMs = await timedInPage(browser, () => browser.keys(["Control", "s"]), { gone: ".dirty-dot" });
  const saved = readFileSync(path, "utf8");
  const { universe } = JSON.parse(saved);
  const renamed = universe.entities.map((entity) => entity.name).filter((name) => name.endsWith(" Segundo"));
  assert.equal(universe.chapters.length, CHAPTERS);
  assert.equal(renamed.length, 1);

  await chooseFromProjectMenu(browser, ["New world", "Novo fabulano"]);
  const recent = await browser.$(".welcome-recent-item");
  await recent.waitForClickable({ timeout: 5_000 });
  const reopenMs = await timedInPage(browser, () => recent.click(), { shows: [".universe-name", "Atlas"] });
  assert.equal((await texts(browser, ".chapter-row")).length, CHAPTERS);
  assert.deepEqual((await texts(browser, ".entity-row")).filter((name) => name.endsWith(" Segundo")), renamed);
  console.log(
    `        save ${saveMs.toFixed(0)} ms, reopen ${reopenMs.toFixed(0)} ms, ` +
      `${(saved.length / 1e6).toFixed(1)} million characters`,
  );
}, { timeoutMs: 180_000 });

test("a broken file shows the open error box, and the application keeps working", async ({ browser, home }) => {
  const broken = join(home, "quebrado.fabulano");
  writeFileSync(broken, JSON.stringify({ schemaVersion: 1, universe: { id: "x" } }));
  await chooseFromProjectMenu(browser, ["Open…", "Abrir…"]);
  await pickInFileDialog(broken);
  await answerNativeBox("^(Erro|Error)$", "no error box showed");

  assert.deepEqual(await texts(browser, ".universe-name"), ["Atlas"]);
  assert.equal((await texts(browser, ".chapter-row")).length, CHAPTERS);
  const entries = (await texts(browser, ".entity-row")).length;
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  await browser.waitUntil(async () => (await texts(browser, ".entity-row")).length === entries + 1, {
    timeout: 5_000,
    timeoutMsg: "no entry was added after the error box",
  });
});
