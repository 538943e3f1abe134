import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, shown } from "../page.mjs";

// A long chapter changed at its first and its last paragraph: the version history's word diff runs far below
// the window, and "Restore this version" stays in view all the same, at the panel's foot.
const PARAGRAPHS = 400;

function setEditorText(browser, paragraphs) {
  return browser.execute((paragraphs) => {
    const editor = document.querySelector(".chapter-editor-content .ProseMirror").editor;
    editor.commands.setContent({
      type: "doc",
      content: paragraphs.map((text) => ({ type: "paragraph", content: [{ type: "text", text }] })),
    });
  }, paragraphs);
}

const filler = Array.from({ length: PARAGRAPHS }, (_, index) => `Parágrafo ${index} de uma longa viagem pelo mar.`);

// Where the restore button lies against the panel's visible area, and how far the panel's content runs.
const restoreButtonPlace = (browser) =>
  browser.execute(() => {
    const panel = document.querySelector(".version-panel").getBoundingClientRect();
    const button = document.querySelector(".version-restore-button").getBoundingClientRect();
    const hit = document.elementFromPoint(button.left + button.width / 2, button.top + button.height / 2);
    return {
      inside: button.top >= panel.top && button.bottom <= panel.bottom,
      onTop: Boolean(hit?.closest(".version-restore-button")),
      contentHeight: document.querySelector(".version-panel").scrollHeight,
      sideways: document.querySelector(".version-panel").scrollWidth - document.querySelector(".version-panel").clientWidth,
      panelHeight: panel.height,
    };
  });

test("a long chapter saved, then changed at both ends", async ({ browser, home }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await (await browser.$(".chapter-editor-content .ProseMirror")).waitForDisplayed({ timeout: 10_000 });
  await setEditorText(browser, ["No começo.", ...filler, "No fim."]);
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(join(home, "atlas.fabulano"));
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 10_000 });
  await setEditorText(browser, ["Bem no começo.", ...filler, "Bem no fim."]);
});

test("with the old version selected, its long diff scrolls under a restore button that stays in view", async ({
  browser,
}) => {
  await click(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await click(browser, ".version-entry:last-child");
  await (await browser.$(".version-restore-button")).waitForDisplayed({ timeout: 10_000 });
  const before = await restoreButtonPlace(browser);
  assert.ok(before.contentHeight > 3 * before.panelHeight, `the diff is only ${before.contentHeight} px tall`);
  assert.deepEqual([before.inside, before.onTop], [true, true], "the restore button is out of view");
  assert.equal(before.sideways, 0, "the panel scrolls sideways");
  await browser.execute(() => {
    const panel = document.querySelector(".version-panel");
    panel.scrollTop = panel.scrollHeight / 2;
  });
  const halfway = await restoreButtonPlace(browser);
  assert.deepEqual([halfway.inside, halfway.onTop], [true, true], "the restore button left the view while scrolling");
});
