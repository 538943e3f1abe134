import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { click, createFirstWorld, texts, waitForTexts } from "../page.mjs";

// A new user writes a first chapter: a paragraph, an entry linked with "[[", the entry's page with its
// backlink, the way back to the highlighted mention, a tag and its page, undo and redo. Texts are matched in
// both languages, whichever the web view picks.
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
// Longer than the editor's pause that starts a new undo step.
const UNDO_PAUSE_MS = 700;

// The driver drops a character typed twice in a row within one call, so "[[" goes one key at a time.
async function type(browser, text) {
  for (const character of text) await browser.keys(character);
}

async function waitForMatch(browser, selector, pattern, what) {
  await browser.waitUntil(async () => pattern.test((await texts(browser, selector)).join("|")), {
    timeout: 5_000,
    timeoutMsg: `${what}: ${JSON.stringify(await texts(browser, selector))}`,
  });
}

const editorText = (browser) =>
  browser.execute(() => document.querySelector(".chapter-editor-content .ProseMirror")?.textContent ?? "");

test("a new world with one entry named Maria Clara", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  const entityName = await browser.$(".entity-page .entity-name-input");
  await entityName.waitForDisplayed({ timeout: 5_000 });
  await entityName.click();
  await browser.keys(["Control", "a"]);
  await type(browser, "Maria Clara");
  await waitForTexts(browser, ".entity-row", ["Maria Clara"], "the sidebar lists");
});

test("types a paragraph into a new chapter; the word count follows", async ({ browser }) => {
  await click(browser, '.sidebar [aria-label="New chapter"], .sidebar [aria-label="Novo capítulo"]');
  const text = await browser.$(".chapter-editor-content .ProseMirror");
  await text.waitForDisplayed({ timeout: 10_000 });
  await text.click();
  await type(browser, "Era uma vez uma menina chamada ");
  await waitForMatch(browser, ".status-bar", /^6 (words|palavras)$/, "the status bar reads");
});

test("[[ and a name open the popup; Enter makes a chip", async ({ browser }) => {
  await wait(UNDO_PAUSE_MS);
  await type(browser, "[[mar");
  await (await browser.$(".mention-popup")).waitForDisplayed({ timeout: 5_000 });
  await waitForMatch(browser, ".mention-popup .mention-item-name", /^Maria Clara$/, "the popup lists");
  await waitForMatch(browser, ".mention-popup .mention-popup-header", /"mar" · 1 /, "the popup header reads");
  // Linking becomes an undo step of its own.
  await wait(UNDO_PAUSE_MS);
  await browser.keys("Enter");
  await waitForTexts(browser, ".chapter-editor-content .entity-mention", ["Maria Clara"], "the chips read");
  assert.equal(await editorText(browser), "Era uma vez uma menina chamada Maria Clara ");
  await waitForMatch(browser, ".status-bar", /^8 (words|palavras)$/, "the status bar reads");
  assert.equal((await browser.$$(".mention-popup")).length, 0);
});

test("undo takes the chip back to the typed text and redo brings it again", async ({ browser }) => {
  await wait(UNDO_PAUSE_MS);
  await browser.keys(["Control", "z"]);
  await waitForTexts(browser, ".chapter-editor-content .entity-mention", [], "chips after undo");
  assert.match(await editorText(browser), /\[\[mar$/);
  await browser.keys(["Control", "Shift", "z"]);
  await waitForTexts(browser, ".chapter-editor-content .entity-mention", ["Maria Clara"], "chips after redo");
  await waitForMatch(browser, ".status-bar", /^8 (words|palavras)$/, "the status bar reads");
  // Closes any popup the undone text reopened.
  await browser.keys("Escape");
});

test("a second [[ shows the popup beside the chip (screenshot)", async ({ browser }) => {
  await browser.execute(() => {
    const editor = document.querySelector(".chapter-editor-content .ProseMirror").editor;
    editor.commands.focus("end");
  });
  await type(browser, "e a [[");
  await (await browser.$(".mention-popup")).waitForDisplayed({ timeout: 5_000 });
  const box = await browser.execute(() => {
    const popup = document.querySelector(".mention-popup").getBoundingClientRect();
    const typed = document.querySelector(".chapter-editor-content .suggestion").getBoundingClientRect();
    return { gap: popup.top - typed.bottom, left: popup.left - typed.left, width: popup.width };
  });
  assert.ok(box.gap >= 3 && box.gap <= 6, `the popup stands ${box.gap} px below the typed text`);
  assert.ok(Math.abs(box.left) <= 1, `the popup starts ${box.left} px beside the typed text`);
  assert.ok(box.width >= 220 && box.width <= 320, `the popup is ${box.width} px wide`);
});

test("clicking the chip opens the entry, which lists the chapter among its backlinks", async ({ browser }) => {
  await browser.keys("Escape");
  await click(browser, ".chapter-editor-content .entity-mention");
  await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 5_000 });
  await waitForMatch(browser, ".backlink-source", /^(New Chapter|Novo Capítulo)$/, "the backlinks read");
  await waitForMatch(browser, ".backlink-excerpt", /^"Era uma vez uma menina chamada Maria Clara e a \[\["$/, "excerpt");
  await waitForMatch(browser, ".timeline-chip:not(.unmentioned)", /^(New Chapter|Novo Capítulo)$/, "timeline");
});

test("the backlink opens the chapter with the mention highlighted", async ({ browser }) => {
  await click(browser, ".backlink-item");
  await browser.waitUntil(
    async () => (await browser.$$(".chapter-editor-content .entity-mention.entity-mention-found")).length === 1,
    { timeout: 5_000, timeoutMsg: "no highlighted chip" },
  );
  await browser.waitUntil(
    async () => (await browser.$$(".chapter-editor-content .entity-mention-found")).length === 0,
    { timeout: 5_000, timeoutMsg: "the highlight did not end" },
  );
});

test("a tag typed on the chapter is attached and its page lists the chapter", async ({ browser }) => {
  const input = await browser.$(".chapter-tags-row input");
  await input.click();
  await type(browser, "Dragões");
  await browser.keys("Enter");
  await waitForTexts(browser, ".chapter-tags-row .tag-chip", ["Dragões ×"], "the chapter's tags");
  await click(browser, ".sidebar .tag-chip");
  await (await browser.$(".tag-page")).waitForDisplayed({ timeout: 5_000 });
  assert.equal(await (await browser.$(".tag-page .entity-name-input")).getValue(), "Dragões");
  await waitForMatch(browser, ".tag-page .sidebar-list li", /^(New Chapter|Novo Capítulo)$/, "the tag page lists");
});
