import assert from "node:assert/strict";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { dataPath, hostWrite, relaunch } from "../host-call.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createWorldOnStartScreen, labelled, shown } from "../page.mjs";

// A writer who works from the keyboard: every dialog keeps the focus to itself while it shows, so a Tab
// too many or a letter typed into a dialog never reaches the chapter behind it; after each action the
// keyboard is in the field typed in next, or a few Tabs before it, never back at the top of the page.
const PASSAGE = "A cartógrafa desenhou o reino inteiro numa só noite.";
const TABS = 20;
// More Tabs than the whole shell has stops: a field not reached by then is not reached at all.
const MOST_TABS = 120;
const TEXT = ".chapter-editor-content .ProseMirror";

const editorText = (browser) =>
  browser.execute(() => document.querySelector(".chapter-editor-content .ProseMirror")?.textContent ?? "");

// Presses Tab (or Shift+Tab) one at a time and fails at the first stop outside the dialog.
async function tabAroundInside(browser, dialogSelector, shift = false) {
  for (let press = 1; press <= TABS; press += 1) {
    await browser.keys(shift ? ["Shift", "Tab"] : ["Tab"]);
    const where = await browser.execute((selector) => {
      const active = document.activeElement;
      const dialog = document.querySelector(selector);
      return dialog?.contains(active) ? "inside" : `${active?.tagName}.${active?.className}`;
    }, dialogSelector);
    assert.equal(where, "inside", `after ${press} ${shift ? "Shift+Tab" : "Tab"} the focus is on ${where}`);
  }
}

const focusedInside = (browser, selector) =>
  browser.execute((selector) => Boolean(document.querySelector(selector)?.contains(document.activeElement)), selector);

const pressOn = async (browser, selector, key = "Enter") => {
  await (await browser.$(selector)).waitForExist({ timeout: 5_000 });
  await browser.execute((selector) => document.querySelector(selector).focus(), selector);
  if (key !== null) await browser.keys(key);
};

/**
 * The Tabs pressed from where the focus is until it is inside `selector` (0 when it already is), written
 * to the log under `action`; fails when the field is not reached or the focus fell to the page's body.
 */
async function tabsBackTo(browser, selector, action) {
  const onBody = await browser.execute(() => document.activeElement === document.body || document.activeElement === null);
  let tabs = 0;
  while (!(await focusedInside(browser, selector))) {
    assert.ok(tabs < MOST_TABS, `after ${action} ${MOST_TABS} Tabs do not reach ${selector}`);
    await browser.keys(["Tab"]);
    tabs += 1;
  }
  console.log(`Tab stops from ${action} back to ${selector}: ${tabs}${onBody ? " (the focus was on the page body)" : ""}`);
  assert.equal(onBody, false, `after ${action} the focus is on the page body; ${tabs} Tabs to ${selector}`);
  return tabs;
}

test("Accept on the consent screen gives the keyboard to the new world's name", async ({ browser }) => {
  await pressOn(browser, ".consent-actions .form-button-primary");
  await (await browser.$(".welcome-name-input")).waitForDisplayed({ timeout: 5_000 });
  assert.equal(await tabsBackTo(browser, ".welcome-name-input", "Accept"), 0);
});

test("the onboarding tour takes the focus and keeps Tab inside it", async ({ browser }) => {
  await createWorldOnStartScreen(browser, "Atlas");
  await (await browser.$(".onboarding-card")).waitForDisplayed({ timeout: 5_000 });
  await browser.waitUntil(() => focusedInside(browser, ".onboarding-card .form-button-primary"), {
    timeout: 5_000,
    timeoutMsg: "the tour's Next button did not take the focus",
  });
  await tabAroundInside(browser, ".onboarding-card");
  await tabAroundInside(browser, ".onboarding-card", true);
  await pressOn(browser, ".onboarding-skip");
  await browser.waitUntil(async () => (await browser.$$(".onboarding-card")).length === 0, { timeout: 5_000 });
  assert.equal(await tabsBackTo(browser, ".main-panel", "skipping the tour"), 0);
});

test("the share dialog keeps Tab inside; a typed letter leaves the chapter as it was", async ({ browser }) => {
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const editor = await browser.$(".chapter-editor-content .ProseMirror");
  await editor.waitForDisplayed({ timeout: 10_000 });
  await editor.click();
  await browser.keys(PASSAGE);
  await browser.keys(["Control", "a"]);
  // Shift+Tab from the text reaches the share button, the writer opens the dialog with Enter.
  await browser.execute(() => document.querySelector(".editor-toolbar-share").focus());
  await browser.keys("Enter");
  await (await browser.$(".share-card-canvas")).waitForDisplayed({ timeout: 5_000 });
  assert.equal(await focusedInside(browser, ".modal-card"), true, "the dialog did not take the focus");
  await tabAroundInside(browser, ".modal-card");
  await tabAroundInside(browser, ".modal-card", true);
  await browser.keys("x");
  await browser.keys("Escape");
  await browser.waitUntil(async () => (await browser.$$(".modal-card")).length === 0, { timeout: 5_000 });
  assert.equal(await editorText(browser), PASSAGE);
  const backOn = await browser.execute(() => document.activeElement?.className ?? "");
  assert.match(backOn, /editor-toolbar-share/, "the focus did not go back to the share button");
});

test("the category dialog keeps Tab inside and gives the focus back to the button that opened it", async ({
  browser,
}) => {
  await browser.execute(() =>
    document.querySelector('.sidebar [aria-label="New category"], .sidebar [aria-label="Nova categoria"]').focus(),
  );
  await browser.keys("Enter");
  await (await browser.$(".modal-card")).waitForDisplayed({ timeout: 5_000 });
  await tabAroundInside(browser, ".modal-card");
  await tabAroundInside(browser, ".modal-card", true);
  await browser.keys("Escape");
  await browser.waitUntil(async () => (await browser.$$(".modal-card")).length === 0, { timeout: 5_000 });
  const backOn = await browser.execute(() => document.activeElement?.getAttribute("aria-label") ?? "");
  assert.match(backOn, /^(New category|Nova categoria)$/);
  assert.equal(await editorText(browser), PASSAGE);
});

test("a search result opens the chapter with the caret at the match, marked until the next key", async ({ browser }) => {
  await browser.execute(() => {
    const editor = document.querySelector(".chapter-editor-content .ProseMirror").editor;
    const filler = Array.from({ length: 400 }, (_, index) => `<p>Parágrafo ${index} do mapa, longo o bastante.</p>`);
    editor.commands.setContent(`${filler.join("")}<p>No fim do reino crescia um zimbro solitário.</p>`);
  });
  await browser.keys(["Control", "k"]);
  const field = await browser.$(".search-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  await browser.keys("zimbro");
  const passage = await browser.$(".search-content-row");
  await passage.waitForDisplayed({ timeout: 5_000 });
  await pressOn(browser, ".search-content-row");
  await browser.waitUntil(
    () => browser.execute(() => document.querySelector(".found-match")?.textContent === "zimbro"),
    { timeout: 5_000, timeoutMsg: "the match is not marked" },
  );
  const view = await browser.execute(() => {
    const scroller = document.querySelector(".chapter-editor-content");
    const shown = scroller.getBoundingClientRect();
    const match = document.querySelector(".found-match").getBoundingClientRect();
    const selection = window.getSelection();
    return {
      scrolled: scroller.scrollTop,
      inView: match.top >= shown.top && match.bottom <= shown.bottom,
      focusInText: document.activeElement?.classList.contains("ProseMirror") ?? false,
      caretOnly: selection.isCollapsed,
    };
  });
  assert.ok(view.scrolled > 1000, `the text is scrolled only ${view.scrolled} px`);
  assert.equal(view.inView, true, "the match is outside the view");
  assert.equal(view.focusInText, true, "the focus is not in the chapter's text");
  assert.equal(view.caretOnly, true, "the match is selected, and the next key would replace it");
  await browser.keys("o ");
  const after = await browser.execute(() => ({
    last: document.querySelector(".chapter-editor-content .ProseMirror p:last-child").textContent,
    marks: document.querySelectorAll(".found-match").length,
  }));
  assert.equal(after.last, "No fim do reino crescia um o zimbro solitário.");
  assert.equal(after.marks, 0, "the mark stays after the next key");
});

test("Ctrl+K while the search shows gives its field the keyboard with its text selected", async ({ browser }) => {
  await browser.keys(["Control", "k"]);
  await browser.keys("farol");
  await pressOn(browser, ".search-panel .filter-pill", null);
  assert.equal(await focusedInside(browser, ".search-input"), false, "the search field kept the focus");
  await browser.keys(["Control", "k"]);
  const field = await browser.execute(() => {
    const active = document.activeElement;
    return { className: active?.className, selected: active?.value?.slice(active.selectionStart, active.selectionEnd) };
  });
  assert.deepEqual(field, { className: "search-input", selected: "farol" });
  await browser.keys("zimbro");
  assert.equal(await browser.$(".search-input").getValue(), "zimbro");
});

test("Ctrl+Shift+N puts the keyboard in the new chapter's text", async ({ browser }) => {
  await browser.execute(() => document.querySelector(".search-input, .sidebar button")?.focus());
  await browser.keys(["Control", "Shift", "n"]);
  await browser.waitUntil(
    () =>
      browser.execute(
        () =>
          document.activeElement?.classList.contains("ProseMirror") &&
          document.activeElement.textContent === "",
      ),
    { timeout: 5_000, timeoutMsg: "the focus is not in the new chapter's empty text" },
  );
});

test("Ctrl+Shift+N in a chapter's title puts the keyboard in the new chapter's text", async ({ browser }) => {
  await pressOn(browser, ".chapter-title-input", "End");
  await browser.keys(["Control", "Shift", "n"]);
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".chapter-row").length === 3), {
    timeout: 5_000,
  });
  await browser.waitUntil(
    () => browser.execute(() => document.activeElement?.matches(".ProseMirror") && document.activeElement.textContent === ""),
    { timeout: 5_000, timeoutMsg: "the focus is not in the new chapter's empty text" },
  );
  const newTitle = await browser.$(".chapter-title-input").getValue();
  // The driver drops a character typed twice in a row within one call.
  await browser.keys("Viu [");
  await browser.keys("[Lu");
  await (await browser.$(".mention-popup")).waitForExist({ timeout: 5_000 });
  assert.equal(await browser.$(".chapter-title-input").getValue(), newTitle, "the typing went into the title");
  await browser.keys("Escape");
});

test("+ on a new relation gives the keyboard back to the label of the next one", async ({ browser }) => {
  for (const name of ["Lua", "Estrela do Norte"]) {
    await pressOn(browser, '.sidebar [aria-label^="New entry in "], .sidebar [aria-label^="Nova entidade em "]');
    const field = await browser.$(".entity-page .entity-name-input");
    await field.waitForDisplayed({ timeout: 5_000 });
    await browser.keys(["Control", "a"]);
    await browser.keys(name);
  }
  await pressOn(browser, ".relation-label-input", "g");
  await browser.keys("uia de");
  await browser.keys("Tab");
  await browser.keys("Lua");
  await (await browser.$(".relation-row-new .tag-suggestions")).waitForExist({ timeout: 5_000 });
  await browser.keys("Enter");
  await browser.keys("Tab");
  await browser.keys("Enter");
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".relation-row:not(.relation-row-new)").length === 1), {
    timeout: 5_000,
    timeoutMsg: "the relation was not added",
  });
  assert.equal(await tabsBackTo(browser, ".relation-row-new .relation-label-input", "+ on a new relation"), 0);
});

const waitUntilSaved = (browser) =>
  browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });

test("Restore this version gives the keyboard to the text, × on the history to its button", async ({ browser, home }) => {
  await pressOn(browser, ".chapter-row:last-child");
  await (await browser.$(TEXT)).waitForDisplayed({ timeout: 10_000 });
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(join(home, "atlas.fabulano"));
  await waitUntilSaved(browser);
  await pressOn(browser, TEXT, "End");
  await browser.keys(" Era noite.");
  await browser.keys(["Control", "s"]);
  await waitUntilSaved(browser);

  await pressOn(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await (await browser.$(".version-entry:last-child")).waitForExist({ timeout: 10_000 });
  await pressOn(browser, ".version-entry:last-child");
  await pressOn(browser, ".version-restore-button");
  await browser.waitUntil(async () => (await browser.$$(".version-panel")).length === 0, { timeout: 5_000 });
  await browser.waitUntil(() => browser.execute(() => !document.querySelector(".ProseMirror").textContent.includes("Era noite")), {
    timeout: 5_000,
    timeoutMsg: "the version was not restored",
  });
  // The version is put in once the texts as they stood are kept as a version of their own.
  await browser.waitUntil(() => focusedInside(browser, TEXT), { timeout: 5_000 }).catch(() => undefined);
  assert.equal(await tabsBackTo(browser, TEXT, "Restore this version"), 0);

  await pressOn(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await pressOn(browser, ".version-panel-close");
  await browser.waitUntil(async () => (await browser.$$(".version-panel")).length === 0, { timeout: 5_000 });
  const backOn = await browser.execute(() => document.activeElement?.className ?? "");
  assert.match(backOn, /history-toggle-button/, "the focus did not go back to the history button");
  await tabsBackTo(browser, TEXT, "× on the history panel");
});

test("Enter in a chapter's title, and ArrowDown at its end, put the keyboard at the start of its text", async ({
  browser,
}) => {
  for (const key of ["Enter", "ArrowDown"]) {
    await pressOn(browser, ".chapter-title-input", "End");
    await browser.keys(key);
    assert.equal(await tabsBackTo(browser, TEXT, `${key} in the chapter's title`), 0);
    const atStart = await browser.execute(() => {
      const caret = getSelection();
      const before = document.createRange();
      before.setStart(document.querySelector(".chapter-editor-content .ProseMirror"), 0);
      before.setEnd(caret.anchorNode, caret.anchorOffset);
      return caret.isCollapsed && before.toString() === "";
    });
    assert.equal(atStart, true, `after ${key} in the title the caret is not at the start of the text`);
  }
});

const focusRowNamed = (browser, selector, text) =>
  browser.execute(
    (selector, text) => [...document.querySelectorAll(selector)].find((row) => row.textContent === text).focus(),
    selector,
    text,
  );

test("a space typed after a mention takes the mention's own; its entry's chip and backlink open the text", async ({
  browser,
}) => {
  await pressOn(browser, TEXT, "End");
  await browser.keys(" [");
  await browser.keys("[Lu");
  await (await browser.$(".mention-popup")).waitForExist({ timeout: 5_000 });
  await browser.keys("Enter");
  // The driver drops a character typed twice in a row within one call.
  await browser.keys(" dis");
  await browser.keys("se");
  const paragraph = await browser.execute(
    () => document.querySelector(".chapter-editor-content .ProseMirror p:last-child").textContent,
  );
  assert.match(paragraph, /Lua disse$/, `the paragraph ends "${paragraph.slice(-20)}"`);
  assert.doesNotMatch(paragraph, /Lua {2}/, `the paragraph ends "${paragraph.slice(-20)}"`);

  for (const [opener, action] of [
    [".timeline-chip:not(.unmentioned)", "Enter on a timeline chip"],
    [".backlink-item", "Enter on a Mentioned in backlink"],
  ]) {
    await focusRowNamed(browser, ".entity-row", "Lua");
    await browser.keys("Enter");
    await pressOn(browser, opener);
    await (await browser.$(TEXT)).waitForDisplayed({ timeout: 10_000 });
    await browser.waitUntil(() => focusedInside(browser, TEXT), { timeout: 5_000 }).catch(() => undefined);
    assert.equal(await tabsBackTo(browser, TEXT, action), 0);
  }
});

test("the custom fields' + and the history from the keyboard take the keyboard to what they open", async ({ browser }) => {
  await focusRowNamed(browser, ".entity-row", "Lua");
  await browser.keys("Enter");
  await pressOn(browser, ".entity-sidebar .sidebar-section-header .icon-button");
  assert.equal(await tabsBackTo(browser, ".custom-field-row:last-child .custom-field-label", "+ on the custom fields"), 0);
  await browser.keys("Idade");
  assert.equal(await browser.$(".custom-field-row:last-child .custom-field-label").getValue(), "Idade");

  await pressOn(browser, ".entity-header-actions .history-toggle-button:last-child");
  await (await browser.$(".version-panel .version-entry")).waitForExist({ timeout: 10_000 });
  await browser.waitUntil(() => focusedInside(browser, ".version-panel"), { timeout: 5_000 }).catch(() => undefined);
  assert.equal(await tabsBackTo(browser, ".version-panel .version-entry", "History from the keyboard"), 0);
  await pressOn(browser, ".version-panel-close");
});

test("Ctrl+Shift+H from the text, the statistics and the publishing page gives the overview the keyboard", async ({
  browser,
}) => {
  const overview = async (from) => {
    await browser.keys(["Control", "Shift", "h"]);
    await (await browser.$(".welcome-panel")).waitForDisplayed({ timeout: 5_000 });
    await browser.waitUntil(() => focusedInside(browser, ".main-panel"), { timeout: 5_000 }).catch(() => undefined);
    assert.equal(await tabsBackTo(browser, ".main-panel", `Ctrl+Shift+H from ${from}`), 0);
  };
  await pressOn(browser, ".chapter-row");
  await pressOn(browser, TEXT, null);
  await overview("the text");
  await pressOn(browser, ".sidebar-footer .sidebar-nav-link:nth-child(2)");
  await pressOn(browser, ".stats-page button", null);
  await overview("the statistics page");
  await pressOn(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  await pressOn(browser, ".publish-metadata .publish-input", null);
  await overview("the publishing page");
});

test("the project menu goes round with the arrows, Home and End, and Escape closes it back to its button", async ({
  browser,
}) => {
  const onEntry = () => browser.execute(() => document.activeElement?.textContent ?? "");
  await pressOn(browser, ".project-menu-button");
  const entries = await browser.execute(() =>
    [...document.querySelectorAll(".project-menu-item")].map((entry) => entry.textContent),
  );
  assert.equal(await onEntry(), entries[0]);
  for (const [key, expected] of [
    ["ArrowDown", entries[1]],
    ["End", entries.at(-1)],
    ["ArrowDown", entries[0]],
    ["ArrowUp", entries.at(-1)],
    ["Home", entries[0]],
  ]) {
    await browser.keys(key);
    assert.equal(await onEntry(), expected, `after ${key}`);
  }
  await browser.keys("Escape");
  assert.equal(await focusedInside(browser, ".project-menu-button"), true, "Escape did not go back to the menu's button");
  assert.equal((await browser.$$(".project-menu-dropdown")).length, 0);
});

test("Escape and Publish close the publishing page back to the text it was opened from", async ({ browser }) => {
  const publish = `.top-bar ${labelled("Publish", "Publicar")}`;
  await pressOn(browser, ".chapter-row");
  await pressOn(browser, publish);
  await pressOn(browser, ".publish-metadata .publish-input", "Escape");
  await (await browser.$(TEXT)).waitForDisplayed({ timeout: 10_000 });
  await browser.waitUntil(() => focusedInside(browser, TEXT), { timeout: 5_000 }).catch(() => undefined);
  assert.equal(await tabsBackTo(browser, TEXT, "Escape on the publishing page"), 0);
  await pressOn(browser, publish);
  await (await browser.$(".publish-page")).waitForDisplayed({ timeout: 5_000 });
  await browser.keys("Enter");
  await (await browser.$(TEXT)).waitForDisplayed({ timeout: 10_000 });
  assert.equal((await browser.$$(".publish-page")).length, 0, "Publish did not close the publishing page");
});

test("after each of the four exports the keyboard is back on the Export button", async ({ browser, home }) => {
  await chooseFromProjectMenu(browser, ["Publish…", "Publicar…"]);
  for (const [index, format] of ["epub", "pdf", "docx", "md"].entries()) {
    await click(browser, `.publish-format-card:nth-child(${index + 1})`);
    const path = join(home, `book.${format}`);
    await pressOn(browser, ".publish-export");
    await pickInFileDialog(path);
    await browser.waitUntil(() => existsSync(path), { timeout: 30_000, timeoutMsg: `${path} was not written` });
    await browser.waitUntil(async () => await browser.$(".publish-export").isEnabled(), { timeout: 10_000 });
    await browser.waitUntil(() => focusedInside(browser, ".publish-export"), { timeout: 5_000 }).catch(() => undefined);
    assert.equal(await tabsBackTo(browser, ".publish-export", `the ${format} export`), 0);
  }
  await browser.keys("Escape");
});

test("a never-saved world brought back at start opens in the chapter written last (restarts the application)", async ({
  browser,
  home,
  settings,
  application,
}) => {
  const saved = join(home, "atlas.fabulano");
  const { universe } = JSON.parse(readFileSync(saved, "utf8"));
  // The first chapter stored is the one written last.
  const chapters = universe.chapters.map((chapter, index) => ({
    ...chapter,
    ...(index === 0 && { title: "Escrito por último" }),
    updatedAt: new Date(Date.UTC(2026, 0, index === 0 ? 28 : 1 + index)).toISOString(),
  }));
  const copy = { schemaVersion: 1, universe: { ...universe, id: "9b1f3a52-5d0e-4c1e-9a5f-0d2c4e6a8b10", chapters } };
  const slot = await dataPath(browser, "autosave.fabulano.json");
  const written = await hostWrite(browser, "fileService.writeText", slot, JSON.stringify(copy));
  assert.equal(written.ok, true, written.value);
  await application.kill("SIGKILL");
  // With the last document gone, start-up brings the copy back without a question.
  rmSync(saved);
  await relaunch(browser, settings);
  await (await browser.$(".chapter-row.active")).waitForDisplayed({ timeout: 15_000 });
  const active = await browser.execute(() => document.querySelector(".chapter-row.active")?.textContent);
  assert.equal(active, "Escrito por último");
  await browser.waitUntil(() => focusedInside(browser, TEXT), { timeout: 10_000 }).catch(() => undefined);
  assert.equal(await tabsBackTo(browser, TEXT, "a start that brings back a never-saved world"), 0);
});
