import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { hostileDocuments } from "../hostile-document.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { assertUnharmed, collectPageErrors, visitEach, visitPublishingSteps } from "../page-errors.mjs";
import { click, labelled, settled } from "../page.mjs";

// Documents another program, a later version or a hand edit made, each opened from the command line: every
// chapter, entry and publishing step is visited, the file is saved without an edit (byte for byte) and after
// one (only that field changes), each book format is exported and read back, and a category is deleted from
// the sidebar. None may fall to the error screen or write an error to the console.

const run = promisify(execFile);
const VISITS = { timeoutMs: 120_000 };
const FORMATS = [
  ["epub", 1],
  ["pdf", 2],
  ["docx", 3],
  ["md", 4],
];
const RETITLED = "Retitulado";

const documents = await hostileDocuments();

const rowTexts = (browser, selector) =>
  browser.execute((selector) => [...document.querySelectorAll(selector)].map((row) => row.textContent), selector);

async function clickRowReading(browser, selector, wanted) {
  await browser.waitUntil(async () => (await rowTexts(browser, selector)).some((row) => row.includes(wanted)), {
    timeout: 10_000,
    timeoutMsg: `no ${selector} reads ${wanted}`,
  });
  const index = (await rowTexts(browser, selector)).findIndex((row) => row.includes(wanted));
  await (await browser.$$(selector))[index].click();
}

// Saves with Ctrl+S and waits until the file at `path` is written.
async function saveWithKeys(browser, path) {
  const before = statSync(path).mtimeMs;
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => statSync(path).mtimeMs !== before, { timeout: 10_000, timeoutMsg: "Save wrote nothing" });
  await browser.waitUntil(async () => (await browser.$$(".dirty-dot")).length === 0, { timeout: 10_000, timeoutMsg: "the world stays unsaved" });
}

// The paths (a.b.0.c) at which two JSON values differ.
function differences(before, after, path = "") {
  if (JSON.stringify(before) === JSON.stringify(after)) return [];
  const bothRecords = [before, after].every((value) => typeof value === "object" && value !== null);
  if (!bothRecords || Array.isArray(before) !== Array.isArray(after)) return [path];
  const keys = [...new Set([...Object.keys(before), ...Object.keys(after)])];
  return keys.flatMap((key) => differences(before[key], after[key], path === "" ? key : `${path}.${key}`));
}

// The text a reader gets from each exported book (a megabyte name included).
async function bookText(path, format) {
  const whole = { maxBuffer: 256 * 1024 * 1024 };
  if (format === "pdf") return (await run("pdftotext", [path, "-"], whole)).stdout;
  if (format === "md") return readFileSync(path, "utf8");
  await run("unzip", ["-tq", path]);
  return (await run("unzip", ["-p", path], whole)).stdout;
}

test("the usage question is answered once", async ({ browser }) => {
  await click(browser, ".consent-actions .form-button-primary");
});

for (const [index, { name, text, chapter }] of documents.entries()) {
  let path;
  let folder;

  test(`${name}: opens from the command line`, async ({ browser, settings, home }) => {
    folder = home;
    path = join(home, `hostil-${index}.fabulano`);
    writeFileSync(path, text);
    // The world before this one is left unsaved (its category deleted): its autosaved copy would be offered
    // over this start, which is right for a writer but not what this case looks at.
    const slot = await dataPath(browser, "autosave.fabulano.json");
    rmSync(slot, { force: true });
    rmSync(join(dirname(slot), "kept-copies"), { recursive: true, force: true });
    rmSync(join(dirname(slot), "recovery-copies"), { recursive: true, force: true });
    await relaunch(browser, settings, path);
    await collectPageErrors(browser);
    await (await browser.$(".universe-name")).waitForDisplayed({ timeout: 20_000 });
    const skip = await browser.$(".onboarding-skip");
    if (await skip.isExisting()) await skip.click();
    await assertUnharmed(browser, "opened");
  });

  test(`${name}: every chapter, every entry and every publishing step`, async ({ browser }) => {
    await visitEach(browser, ".chapter-row", "chapter", () => browser.$(".chapter-pane").waitForDisplayed({ timeout: 10_000 }));
    await visitEach(browser, ".entity-row", "entry", () => browser.$(".entity-page").waitForDisplayed({ timeout: 10_000 }));
    await visitPublishingSteps(browser);
  }, VISITS);

  test(`${name}: saved without an edit, the file is unchanged byte for byte`, async ({ browser }) => {
    await saveWithKeys(browser, path);
    await assertUnharmed(browser, "save");
    assert.ok(readFileSync(path).equals(Buffer.from(text, "utf8")), "the saved file differs from the opened one");
  });

  test(`${name}: saved after retitling a chapter, only that chapter and the world's times and history change`, async ({ browser }) => {
    await clickRowReading(browser, ".chapter-row", chapter);
    const field = await browser.$(".chapter-title-input");
    await field.waitForDisplayed({ timeout: 10_000 });
    await field.click();
    await browser.keys(["Control", "a"]);
    await browser.keys(RETITLED);
    await clickRowReading(browser, ".chapter-row", RETITLED);
    await saveWithKeys(browser, path);
    await assertUnharmed(browser, "save after an edit");
    const before = JSON.parse(text);
    const after = JSON.parse(readFileSync(path, "utf8"));
    const retitled = after.universe.chapters.findIndex((record) => record?.title === RETITLED);
    assert.ok(retitled >= 0, "the new title is not in the file");
    const allowed = ["universe.updatedAt", `universe.chapters.${retitled}.title`, `universe.chapters.${retitled}.updatedAt`];
    const unexpected = differences(before, after).filter((at) => !allowed.includes(at) && !at.startsWith("universe.versionSnapshots"));
    assert.deepEqual(unexpected, [], "the save changed what was not edited");
  });

  test(`${name}: each format exported and read back`, async ({ browser }) => {
    await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
    await click(browser, ".publish-rail-item:nth-child(4)");
    for (const [format, card] of FORMATS) {
      const book = join(folder, `hostil-${index}.${format}`);
      await click(browser, `.publish-format-card:nth-child(${card})`);
      await click(browser, ".publish-export");
      await pickInFileDialog(book);
      await browser.waitUntil(async () => (await browser.$(".publish-export").isEnabled()) && statSync(book, { throwIfNoEntry: false })?.size > 0, {
        timeout: 60_000,
        timeoutMsg: `${format}: no book was written`,
      });
      await assertUnharmed(browser, `export ${format}`);
      assert.ok((await bookText(book, format)).includes(RETITLED), `${format}: the book lacks the retitled chapter`);
    }
    await click(browser, ".sidebar-nav-link:first-child");
  }, VISITS);

  test(`${name}: a category deleted from the sidebar, with its entries`, async ({ browser }) => {
    const categories = (await rowTexts(browser, ".sidebar .category-group")).length;
    await click(browser, '.sidebar :is([aria-label^="Edit "], [aria-label^="Editar "])');
    await click(browser, ".modal-card .form-button-danger");
    await (await browser.$(".unsaved-dialog")).waitForDisplayed({ timeout: 5_000 });
    await browser.keys("Enter");
    await settled(browser);
    await browser.waitUntil(async () => (await rowTexts(browser, ".sidebar .category-group")).length < categories, {
      timeout: 5_000,
      timeoutMsg: "the category stays",
    });
    await assertUnharmed(browser, "category deleted");
  });
}
