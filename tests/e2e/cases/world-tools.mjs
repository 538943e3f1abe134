import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, shown, texts, waitForTexts } from "../page.mjs";
import { assertShownInTheme } from "../theme-look.mjs";

// Search, version history and statistics as a writer meets them: a word found deep in a long chapter, a
// restored version taken back with Ctrl+Z, and the statistics of today's writing. Each view is left on
// screen in the light and then the dark theme for the screenshots.

const RARE_WORD = "zimbório";
// Words of the long chapter before the rare one: far more than one screen, and far past the snippet's context.
const LONG_CHAPTER_PARAGRAPHS = 300;

// The present text of six words, the newest version three words longer than the oldest.
const TIMELINE = /^6 (words|palavras)\|\+3 (words|palavras)\|(first draft|rascunho inicial)$/;

const editorText = (browser) =>
  browser.execute(() => document.querySelector(".chapter-editor-content .ProseMirror")?.textContent ?? "");

// Writes the chapter's text through the editor, as pasting would.
function setEditorText(browser, paragraphs) {
  return browser.execute((paragraphs) => {
    const editor = document.querySelector(".chapter-editor-content .ProseMirror").editor;
    const content = paragraphs.map((text) => ({ type: "paragraph", content: [{ type: "text", text }] }));
    editor.commands.setContent({ type: "doc", content });
  }, paragraphs);
}

async function addChapter(browser, title) {
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const field = await browser.$(".chapter-title-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  await field.click();
  await browser.keys(["Control", "a"]);
  await browser.keys(title);
  await (await browser.$(".chapter-editor-content .ProseMirror")).waitForDisplayed({ timeout: 10_000 });
}

const setTheme = (browser, theme) =>
  browser.execute((theme) => {
    document.documentElement.dataset.theme = theme;
  }, theme);

const waitUntilSaved = (browser) =>
  browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });

test("a world with a long chapter and a short one", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await addChapter(browser, "O longo");
  const filler = Array.from({ length: LONG_CHAPTER_PARAGRAPHS }, (_, index) => `Parágrafo ${index} de uma longa viagem pelo mar.`);
  await setEditorText(browser, [...filler, `Ao fim, o ${RARE_WORD} da catedral.`]);
  await addChapter(browser, "O curto");
  await setEditorText(browser, ["Um dragão dorme."]);
  await waitForTexts(browser, ".chapter-row-title", ["O longo", "O curto"], "the sidebar lists the chapters");
});

test("Ctrl+K and a word found only deep in the long chapter (screenshot)", async ({ browser }) => {
  await browser.keys(["Control", "k"]);
  const field = await browser.$(".search-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  assert.equal(await browser.execute(() => document.activeElement?.className), "search-input");
  await browser.keys(RARE_WORD);
  await waitForTexts(browser, ".search-content-row .backlink-source", ["O longo"], "the passages found are of");
  const [snippet] = await texts(browser, ".search-snippet");
  assert.match(snippet, new RegExp(`^"….*${RARE_WORD} da catedral\\."$`));
  assert.deepEqual(await texts(browser, ".search-snippet mark"), [RARE_WORD]);
});

test("the search panel in the dark theme (screenshot)", async ({ browser }) => {
  await setTheme(browser, "dark");
  await assertShownInTheme(browser, ".search-panel .search-content-row", "dark");
});

test("opening the passage shows its chapter", async ({ browser }) => {
  await setTheme(browser, "light");
  await click(browser, ".search-content-row");
  await browser.waitUntil(async () => (await browser.$(".chapter-title-input").getValue()) === "O longo", {
    timeout: 5_000,
    timeoutMsg: "the chapter pane does not show the long chapter",
  });
  assert.equal((await browser.$$(".search-panel")).length, 0);
  assert.match(await editorText(browser), new RegExp(RARE_WORD));
});

test("saved twice with an edit between, the older version restored and taken back with Ctrl+Z", async ({ browser, home }) => {
  await click(browser, ".chapter-row:last-child");
  await browser.waitUntil(async () => (await browser.$(".chapter-title-input").getValue()) === "O curto", {
    timeout: 5_000,
  });
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(join(home, "atlas.fabulano"));
  await waitUntilSaved(browser);
  await setEditorText(browser, ["Um dragão dorme sob a colina."]);
  await browser.keys(["Control", "s"]);
  await waitUntilSaved(browser);

  await click(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await browser.waitUntil(
    async () => TIMELINE.test((await texts(browser, ".version-entry-meta")).join("|")),
    { timeout: 10_000, timeoutMsg: `the timeline reads ${await texts(browser, ".version-entry-meta")}` },
  );
  await click(browser, ".version-entry:last-child");
  assert.deepEqual(await texts(browser, ".version-diff-added"), ["sob a colina"]);
});

test("the version history panel in the dark theme (screenshot)", async ({ browser }) => {
  await setTheme(browser, "dark");
  await assertShownInTheme(browser, ".version-panel", "dark");
  await assertShownInTheme(browser, ".version-diff-box", "dark");
});

test("restore shows the older text; Ctrl+Z brings the newer one back", async ({ browser }) => {
  await setTheme(browser, "light");
  await click(browser, ".version-restore-button");
  await browser.waitUntil(async () => (await editorText(browser)) === "Um dragão dorme.", {
    timeout: 5_000,
    timeoutMsg: "the editor does not show the restored text",
  });
  assert.equal((await browser.$$(".version-panel")).length, 0);
  assert.equal(await shown(browser, ".dirty-dot"), true);
  await click(browser, ".chapter-editor-content .ProseMirror");
  await browser.keys(["Control", "z"]);
  await browser.waitUntil(async () => (await editorText(browser)) === "Um dragão dorme sob a colina.", {
    timeout: 5_000,
    timeoutMsg: `after Ctrl+Z the editor reads ${await editorText(browser)}`,
  });
});

// Restores the version of the history's row `row` (1 is the present text, 2 the newest version) of the open chapter.
async function restoreVersion(browser, row) {
  await click(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await click(browser, `.version-entry:nth-child(${row})`);
  await click(browser, ".version-restore-button");
  await browser.waitUntil(async () => (await browser.$$(".version-panel")).length === 0, {
    timeout: 5_000,
    timeoutMsg: "the version panel stays open after the restore",
  });
}

test("text typed and never saved stays in the history after two restores", async ({ browser }) => {
  await setEditorText(browser, ["Um dragão acorda e voa."]);
  // The history lists the present text, then the two saves' versions, newest first.
  await restoreVersion(browser, 3);
  await restoreVersion(browser, 3);
  await browser.waitUntil(async () => (await editorText(browser)) === "Um dragão dorme sob a colina.", {
    timeout: 5_000,
    timeoutMsg: `after the restores the editor reads ${await editorText(browser)}`,
  });

  await click(browser, ".chapter-pane-header .history-toggle-button:last-child");
  // At least the present text, the newest restore's version and the two saves'.
  await browser.waitUntil(async () => (await browser.$$(".version-entry")).length >= 4, { timeout: 10_000 });
  const removedByRow = [];
  for (let row = 2; row <= (await browser.$$(".version-entry")).length; row += 1) {
    await click(browser, `.version-entry:nth-child(${row})`);
    removedByRow.push((await texts(browser, ".version-diff-removed")).join(" ").replace(/\s+/g, " "));
  }
  assert.ok(
    removedByRow.some((removed) => removed.includes("acorda e voa")),
    `no version holds the typed text; the versions take away ${JSON.stringify(removedByRow)}`,
  );
  await click(browser, ".version-panel-close");
});

test("the statistics page after writing today (screenshot)", async ({ browser }) => {
  for (const link of await browser.$$(".sidebar-footer .sidebar-nav-link")) {
    if (["Writing stats", "Estatísticas de escrita"].includes(await link.getText())) await link.click();
  }
  await (await browser.$(".stats-page .stats-cards")).waitForDisplayed({ timeout: 5_000 });
  const [, today, streak, active] = await texts(browser, ".stat-card-value");
  assert.ok(Number(today.replace(/[.,]/g, "")) > 0, `today's words read ${today}`);
  assert.match(streak, /^1 (day|dia)$/);
  assert.equal(active, "2 / 2");
  assert.deepEqual(await texts(browser, ".chapter-bar-title"), ["O longo", "O curto"]);

  await click(browser, `.stats-goal-row ${labelled("Edit goal", "Editar meta")}`);
  await browser.keys("10");
  await browser.keys("Enter");
  await waitForTexts(browser, ".goal-donut-pct", [`${Number(today) * 10}%`], "the goal ring reads");
});

test("the statistics page in the dark theme (screenshot)", async ({ browser }) => {
  await setTheme(browser, "dark");
  await assertShownInTheme(browser, ".stats-page .stats-cards", "dark");
  await assertShownInTheme(browser, ".goal-donut-pct", "dark");
});
