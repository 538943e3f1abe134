import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, createFirstWorld, settled, texts, waitForTexts } from "../page.mjs";

// A writer shares a passage of a chapter and an entry as PNG cards through the native save dialog, and
// finds both on the overview among the passages shared. Texts are matched in both languages.
const PASSAGE = "A cartógrafa desenhou o reino inteiro numa só noite";

// The width and height a PNG file's header gives.
function pngSize(path) {
  const bytes = readFileSync(path);
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG", `${path} is no PNG`);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

async function chooseShareOption(browser, labels) {
  for (const pill of await browser.$$(".share-card-controls .filter-pill")) {
    if (labels.includes(await pill.getText())) return pill.click();
  }
  throw new Error(`the share dialog has no pill ${labels.join(" or ")}`);
}

// Saves the open card at `path` and waits until the dialog has closed.
async function saveCard(browser, path) {
  await click(browser, ".share-card-controls .form-button-primary");
  await pickInFileDialog(path);
  await browser.waitUntil(async () => (await browser.$$(".share-card-layout")).length === 0, {
    timeout: 10_000,
    timeoutMsg: "the share dialog stayed open after saving",
  });
}

test("shares a selected passage of a chapter as a portrait PNG through the save dialog", async ({ browser, home }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, '.sidebar [aria-label="New chapter"], .sidebar [aria-label="Novo capítulo"]');
  const editor = await browser.$(".chapter-editor-content .ProseMirror");
  await editor.waitForDisplayed({ timeout: 10_000 });
  await editor.click();
  await browser.keys(PASSAGE);
  await browser.keys(["Control", "a"]);
  await click(browser, ".editor-toolbar-share");
  await (await browser.$(".share-card-canvas")).waitForDisplayed({ timeout: 5_000 });
  await chooseShareOption(browser, ["Portrait (4:5)", "Retrato (4:5)"]);
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".share-card-canvas").height === 338), {
    timeout: 5_000,
    timeoutMsg: "the preview did not take the portrait format",
  });

  const path = join(home, "passagem.png");
  await saveCard(browser, path);
  assert.ok(statSync(path).size > 10_000, `the card has only ${statSync(path).size} bytes`);
  assert.deepEqual(pngSize(path), { width: 1080, height: 1350 });
});

test("shares an entry's card in the story format from its page", async ({ browser, home }) => {
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  const name = await browser.$(".entity-page .entity-name-input");
  await name.waitForDisplayed({ timeout: 5_000 });
  await name.click();
  await browser.keys(["Control", "a"]);
  await browser.keys("Maria Clara");
  await waitForTexts(browser, ".entity-row", ["Maria Clara"], "the sidebar lists");
  await click(browser, '.entity-page :is([title="Share as an image"], [title="Compartilhar como imagem"])');
  await (await browser.$(".share-card-canvas")).waitForDisplayed({ timeout: 5_000 });

  const path = join(home, "maria.png");
  await saveCard(browser, path);
  assert.deepEqual(pngSize(path), { width: 1080, height: 1920 });
});

test("the overview lists the passage and the entry among the shared ones (screenshot)", async ({ browser }) => {
  await browser.keys(["Control", "Shift", "h"]);
  await (await browser.$(".welcome-panel")).waitForDisplayed({ timeout: 5_000 });
  const shared = await texts(browser, ".welcome-shared-text");
  assert.equal(shared.length, 2, `the overview lists ${JSON.stringify(shared)}`);
  assert.ok(shared.includes(`“${PASSAGE}”`), `no passage among ${JSON.stringify(shared)}`);
  assert.ok(shared.some((label) => label.endsWith(" · Maria Clara")), `no entry among ${JSON.stringify(shared)}`);
});

for (const [english, portuguese] of [
  ["Parchment", "Pergaminho"],
  ["Night", "Noite"],
  ["Ink", "Tinta"],
  ["Category colour", "Cor da categoria"],
]) {
  test(`the passage shared again shows its card in the ${english} theme (screenshot)`, async ({ browser }) => {
    if ((await browser.$$(".share-card-layout")).length === 0) {
      for (const button of await browser.$$(".welcome-shared-text")) {
        if ((await button.getText()).startsWith("“")) await button.click();
      }
      await (await browser.$(".share-card-canvas")).waitForDisplayed({ timeout: 5_000 });
    }
    await chooseShareOption(browser, [english, portuguese]);
    await browser.waitUntil(
      async () => (await texts(browser, ".share-card-controls .filter-pill.active")).some((label) => label.endsWith(english) || label.endsWith(portuguese)),
      { timeout: 5_000, timeoutMsg: `the ${english} pill is not active` },
    );
    // The dialog's entrance and the redraw, which waits for the faces, are over before the screenshot.
    await settled(browser);
    await browser.execute(() => document.fonts.ready);
  });
}
