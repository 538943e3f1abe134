import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, renameOpenChapter, shown, waitForTexts } from "../page.mjs";

// A chapter long enough to be laid out a step a frame after it opens: a mention deep in it is still where a
// backlink lands, a click there puts the caret there, and a save writes the whole text with the edit.
const PARAGRAPHS = 900;
const MENTIONED_AT = 800;
const CLICKED_AT = 700;
const TITLE = "Viagem";
const TYPED = "Aqui";
const paragraphText = (index) => `Parágrafo ${index} de uma longa viagem pelo mar, com ilhas, ventos e um farol ao longe.`;

const editorSelector = ".chapter-editor-content .ProseMirror";

async function type(browser, text) {
  for (const character of text) await browser.keys(character);
}

// The long text, with one mention of the entity at MENTIONED_AT, written through the editor as typing would.
function setLongText(browser, entityId) {
  return browser.execute(
    (count, mentionedAt, entityId, texts) => {
      const content = texts.map((text, index) => ({
        type: "paragraph",
        content:
          index === mentionedAt
            ? [{ type: "text", text: `${text} ` }, { type: "entityMention", attrs: { entityId, label: null } }]
            : [{ type: "text", text }],
      }));
      document.querySelector(".chapter-editor-content .ProseMirror").editor.commands.setContent({ type: "doc", content });
    },
    PARAGRAPHS,
    MENTIONED_AT,
    entityId,
    Array.from({ length: PARAGRAPHS }, (_, index) => paragraphText(index)),
  );
}

const stillLayingOut = (browser) =>
  browser.execute(
    (selector) => [...document.querySelector(selector).children].some((block) => getComputedStyle(block).contentVisibility === "auto"),
    editorSelector,
  );

// Brings the element of `selector` to the middle of the chapter's scroller, until it stands in view where it stood
// three frames before: the blocks coming into view are laid out in the frames after a scroll and move it.
const bringToRest = (browser, selector) =>
  browser.executeAsync((selector, done) => {
    const element = document.querySelector(selector);
    const scroller = document.querySelector(".chapter-editor-content").getBoundingClientRect();
    const box = element.getBoundingClientRect();
    if (box.top < scroller.top || box.bottom > scroller.bottom) element.scrollIntoView({ block: "center" });
    const before = element.getBoundingClientRect().top;
    const frames = (left) =>
      requestAnimationFrame(() => (left > 1 ? frames(left - 1) : done(element.getBoundingClientRect().top === before)));
    frames(3);
  }, selector);

// Where the element of `selector` stands in the chapter's scroller: its middle against the scroller's, in pixels.
const offCentre = (browser, selector) =>
  browser.execute((selector) => {
    const scroller = document.querySelector(".chapter-editor-content").getBoundingClientRect();
    const box = document.querySelector(selector).getBoundingClientRect();
    return Math.round((box.top + box.bottom) / 2 - (scroller.top + scroller.bottom) / 2);
  }, selector);

test("a world with an entry and a long chapter that mentions it far down", async ({ browser, home }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `[aria-label^="New entry in "], [aria-label^="Nova entidade em "]`);
  const entityName = await browser.$(".entity-page .entity-name-input");
  await entityName.waitForDisplayed({ timeout: 10_000 });
  await entityName.click();
  await browser.keys(["Control", "a"]);
  await type(browser, "Maria Clara");
  await waitForTexts(browser, ".entity-row", ["Maria Clara"], "the sidebar lists");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const text = await browser.$(editorSelector);
  await text.waitForDisplayed({ timeout: 10_000 });
  await text.click();
  await type(browser, "[[mar");
  await (await browser.$(".mention-popup")).waitForDisplayed({ timeout: 5_000 });
  await browser.keys("Enter");
  const entityId = await browser.execute(
    (selector) => document.querySelector(selector).editor.getJSON().content[0].content[0].attrs.entityId,
    editorSelector,
  );
  await setLongText(browser, entityId);
  await renameOpenChapter(browser, TITLE);
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(join(home, "atlas.fabulano"));
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 20_000 });
});

test("the backlink opens the long chapter at the deep mention, which stays in the middle while the rest is laid out", async ({
  browser,
}) => {
  await click(browser, ".sidebar .entity-row");
  await click(browser, ".backlink-item");
  await browser.waitUntil(
    async () => (await browser.$$(".chapter-editor-content .entity-mention.entity-mention-found")).length === 1,
    { timeout: 10_000, timeoutMsg: "no highlighted chip" },
  );
  // The smooth scroll's end, then the layout's.
  await new Promise((wait) => setTimeout(wait, 1500));
  await browser.waitUntil(async () => !(await stillLayingOut(browser)), { timeout: 20_000, timeoutMsg: "never laid out" });
  const off = await offCentre(browser, ".chapter-editor-content .entity-mention");
  assert.ok(Math.abs(off) <= 40, `the mention stands ${off} px off the middle`);
});

test("a click deep in the freshly opened chapter puts the caret there, and a save writes the whole text", async ({
  browser,
  home,
}) => {
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await browser.execute(
    (title) => [...document.querySelectorAll(".chapter-row-title")].find((row) => row.textContent.trim() === title).click(),
    TITLE,
  );
  await browser.waitUntil(
    () => browser.execute((selector) => document.querySelector(selector)?.childElementCount > 800, editorSelector),
    { timeout: 10_000, timeoutMsg: "the long chapter did not open" },
  );
  // The writer scrolls far down before the text is all laid out, and clicks in a paragraph there.
  const target = `${editorSelector} > p:nth-child(${CLICKED_AT + 1})`;
  // The writer clicks where it stands once it stays put: a click aimed before would land where it stood.
  await browser.waitUntil(() => bringToRest(browser, target), { timeout: 20_000, timeoutMsg: "the paragraph kept moving" });
  const paragraph = await browser.$(target);
  const { width } = await paragraph.getSize();
  await paragraph.click({ x: Math.floor(width / 4), y: 0 });
  await type(browser, TYPED);
  await browser.waitUntil(async () => !(await stillLayingOut(browser)), { timeout: 20_000, timeoutMsg: "never laid out" });
  const shownText = await paragraph.getText();
  assert.ok(shownText.includes(TYPED) && shownText.replace(TYPED, "") === paragraphText(CLICKED_AT), `the paragraph reads ${shownText}`);

  await browser.keys(["Control", "s"]);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 20_000 });
  const saved = JSON.parse(readFileSync(join(home, "atlas.fabulano"), "utf8"));
  const chapter = (saved.universe ?? saved).chapters.find((each) => each.title === TITLE);
  const paragraphs = chapter.content.content.map((block) => (block.content ?? []).map((node) => node.text ?? "").join(""));
  assert.equal(paragraphs.length, PARAGRAPHS);
  assert.equal(paragraphs[CLICKED_AT], shownText);
  assert.equal(paragraphs[0], paragraphText(0));
  assert.equal(paragraphs[PARAGRAPHS - 1], paragraphText(PARAGRAPHS - 1));
  assert.equal(paragraphs[MENTIONED_AT], `${paragraphText(MENTIONED_AT)} `);
});
