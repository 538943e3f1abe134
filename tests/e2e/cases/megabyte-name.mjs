import assert from "node:assert/strict";
import { readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, labelled } from "../page.mjs";

// A world whose one entry has a name of five megabytes: every view that shows names answers within seconds,
// shows the long name cut, and a save after an edit of another field keeps the name byte for byte.
const root = fileURLToPath(new URL("../../..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

const LONG_NAME = "Estrela do Norte ".repeat(5 * 2 ** 20 / 17).trimEnd();
// Time for a view to show and answer again, with room for a busy machine; today's hang is minutes long.
const VIEW_BOUND_MS = 8_000;
// A test waits past the bound, so that a slow view is told apart from one that never came.
const WAIT = { timeoutMs: 180_000 };

async function world() {
  const [{ testChapter, testEntity, testUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("ui/features/universe/testUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  const mention = { type: "entityMention", attrs: { entityId: "estrela", label: LONG_NAME } };
  const content = { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Sob " }, mention, { type: "text", text: " o porto dorme." }] }] };
  const entities = [
    testEntity("estrela", LONG_NAME, { tags: ["mar"], summary: "A guia dos pescadores." }),
    testEntity("porto", "Porto", { tags: ["mar"], relations: [{ id: "r1", targetEntityId: "estrela", label: "guiado por" }] }),
  ];
  const chapters = [testChapter("noite", content, { title: "A noite", tags: ["mar"] })];
  return serializeDocumentFile(testUniverse({ name: "Farol", entities, chapters, tags: [{ id: "mar", name: "Mar" }] }));
}

// The longest text the page holds in a text node, a field, a tooltip or an accessible name.
const longestText = (browser) =>
  browser.execute(() => {
    const lengths = [...document.querySelectorAll("input, textarea")].map((field) => field.value.length);
    for (const element of document.querySelectorAll("[title], [aria-label]")) {
      lengths.push((element.getAttribute("title") ?? "").length, (element.getAttribute("aria-label") ?? "").length);
    }
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) lengths.push(walker.currentNode.data.length);
    return Math.max(0, ...lengths);
  });

// Waits for `selector` to show, then for the page to answer a script; fails past the bound, or when the page
// lays the long name out whole.
async function answersWithin(browser, what, selector, start = Date.now()) {
  await (await browser.$(selector)).waitForDisplayed({ timeout: 170_000 });
  await browser.execute(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  const elapsed = Date.now() - start;
  console.log(`    ${what}: ${elapsed} ms`);
  assert.ok(elapsed < VIEW_BOUND_MS, `${what} took ${elapsed} ms`);
  const longest = await longestText(browser);
  assert.ok(longest < 10_000, `${what} holds a text of ${longest} characters`);
}

// Clicks `selector` and waits for `shows` within the bound.
async function visit(browser, what, selector, shows) {
  const start = Date.now();
  await clickLate(browser, selector);
  await answersWithin(browser, what, shows, start);
}

// A click that waits past the bound for its element, so that the time a view takes is measured whole.
async function clickLate(browser, selector) {
  await (await browser.$(selector)).waitForClickable({ timeout: 170_000 });
  await click(browser, selector);
}

let path;

test("the world with a five-megabyte name shows", async ({ browser, home }) => {
  path = join(home, "farol.fabulano");
  writeFileSync(path, await world());
  await click(browser, ".consent-actions .form-button-primary");
  await click(browser, ".welcome-open-link");
  const start = Date.now();
  await pickInFileDialog(path);
  await clickLate(browser, ".onboarding-skip");
  await answersWithin(browser, "the overview", ".welcome-panel", start);
}, WAIT);

test("the entry page and its share card", async ({ browser }) => {
  await visit(browser, "the entry page", ".sidebar .entity-row", ".entity-page .entity-name-input");
  await visit(browser, "the share card", '.entity-page :is([title="Share as an image"], [title="Compartilhar como imagem"])', ".share-card-canvas");
  await browser.keys("Escape");
}, WAIT);

test("the other entry, its relation and the tag page", async ({ browser }) => {
  await visit(browser, "the related entry", ".sidebar .entity-row:nth-child(2)", ".entity-page .relation-row");
  await visit(browser, "the tag page", ".sidebar .tag-chip", ".tag-page");
}, WAIT);

test("the chapter with its mention", async ({ browser }) => {
  await visit(browser, "the chapter", ".sidebar .chapter-row", ".chapter-editor-content .ProseMirror");
}, WAIT);

test("search with a query", async ({ browser }) => {
  await browser.keys(["Control", "k"]);
  await (await browser.$(".search-input")).waitForDisplayed({ timeout: 5_000 });
  const start = Date.now();
  await browser.execute(() => {
    const field = document.querySelector(".search-input");
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, "Estrela");
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await answersWithin(browser, "search", ".search-result-row", start);
  await browser.keys("Escape");
}, WAIT);

test("the publishing page", async ({ browser }) => {
  await visit(browser, "the publishing page", `.top-bar ${labelled("Publish", "Publicar")}`, ".publish-rail-item");
  await click(browser, ".sidebar-nav-link:first-child");
}, WAIT);

test("the map", async ({ browser }) => {
  await visit(browser, "the map", ".sidebar-footer .sidebar-nav-link:first-child", ".map-mode");
  await answersWithin(browser, "the map drawn", ".map-node");
}, WAIT);

// Saves with Ctrl+S and gives the entry of the long name as the file now holds it.
async function savedEntry(browser) {
  const before = statSync(path).mtimeMs;
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => statSync(path).mtimeMs !== before, { timeout: 20_000, timeoutMsg: "Save wrote nothing" });
  await browser.waitUntil(async () => !(await browser.$(".dirty-dot").isExisting()), { timeout: 20_000 });
  return JSON.parse(readFileSync(path, "utf8")).universe.entities.find((entity) => entity.id === "estrela");
}

test("an edit of the summary is saved with the name whole", async ({ browser }) => {
  await visit(browser, "the entry page again", ".sidebar .entity-row", ".entity-page .entity-summary-input");
  await browser.execute(() => document.querySelector(".entity-summary-input").focus());
  await browser.keys(["End", " Brilha."]);
  const saved = await savedEntry(browser);
  assert.equal(saved.summary, "A guia dos pescadores. Brilha.");
  assert.ok(saved.name === LONG_NAME, `the saved name has ${saved.name.length} characters, not ${LONG_NAME.length}`);
}, WAIT);

test("an edit of the name's start keeps the rest of it", async ({ browser }) => {
  const shown = await browser.$(".entity-page .entity-name-input").getValue();
  assert.ok(shown.length < 2_000 && shown.endsWith("…"), `the name field holds ${shown.length} characters`);
  await browser.execute(() => {
    const field = document.querySelector(".entity-page .entity-name-input");
    field.focus();
    field.setSelectionRange(0, 0);
  });
  await browser.keys("A ");
  const saved = await savedEntry(browser);
  assert.ok(saved.name === `A ${LONG_NAME}`, `the saved name starts ${JSON.stringify(saved.name.slice(0, 20))} and has ${saved.name.length} characters`);
}, WAIT);
