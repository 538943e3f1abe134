import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { click, createWorldOnStartScreen, labelled } from "../page.mjs";

// A writer who works from the keyboard: every dialog keeps the focus to itself while it shows, so a Tab
// too many or a letter typed into a dialog never reaches the chapter behind it.
const PASSAGE = "A cartógrafa desenhou o reino inteiro numa só noite.";
const TABS = 20;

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

test("the onboarding tour takes the focus and keeps Tab inside it", async ({ browser }) => {
  await click(browser, ".consent-actions .form-button-primary");
  await createWorldOnStartScreen(browser, "Atlas");
  await (await browser.$(".onboarding-card")).waitForDisplayed({ timeout: 5_000 });
  await browser.waitUntil(() => focusedInside(browser, ".onboarding-card"), {
    timeout: 5_000,
    timeoutMsg: "the tour did not take the focus",
  });
  await tabAroundInside(browser, ".onboarding-card");
  await tabAroundInside(browser, ".onboarding-card", true);
  await click(browser, ".onboarding-skip");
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

test("a search result opens the chapter at the match, selected, with the keyboard in the text", async ({ browser }) => {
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
  await browser.execute(() => document.querySelector(".search-content-row").focus());
  await browser.keys("Enter");
  await browser.waitUntil(
    () => browser.execute(() => window.getSelection()?.toString() === "zimbro"),
    { timeout: 5_000, timeoutMsg: "the match was not selected" },
  );
  const view = await browser.execute(() => {
    const scroller = document.querySelector(".chapter-editor-content");
    const shown = scroller.getBoundingClientRect();
    const match = window.getSelection().getRangeAt(0).getBoundingClientRect();
    return {
      scrolled: scroller.scrollTop,
      inView: match.top >= shown.top && match.bottom <= shown.bottom,
      focusInText: document.activeElement?.classList.contains("ProseMirror") ?? false,
    };
  });
  assert.ok(view.scrolled > 1000, `the text is scrolled only ${view.scrolled} px`);
  assert.equal(view.inView, true, "the match is outside the view");
  assert.equal(view.focusInText, true, "the focus is not in the chapter's text");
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
