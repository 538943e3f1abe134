import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { setWidth, sidewaysScrollers } from "../layout.mjs";
import { click, createFirstWorld, labelled, settled, shown } from "../page.mjs";

// Names, titles and field values are seen whole at every width: a long one wraps onto more lines in its
// field instead of running out of sight.
const TITLE = "Capítulo 3 — O regresso ao porto";
const NAME = "Estrela do Norte";
const VALUE = "Lisboa, 1890, à beira do Tejo";

// The fields of `selector` whose text does not fit their box, with their widths.
const cutFields = (browser, selector) =>
  browser.execute(
    (selector) =>
      [...document.querySelectorAll(selector)]
        .filter((field) => field.scrollWidth > field.clientWidth + 1 || field.scrollHeight > field.clientHeight + 1)
        .map((field) => `"${field.value}" in ${field.clientWidth}×${field.clientHeight} px needs ${field.scrollWidth}×${field.scrollHeight}`),
    selector,
  );

// The driver drops a character typed twice in a row within one call: a doubled letter starts a new call.
async function type(browser, text) {
  const runs = [];
  for (const character of text) {
    if (runs.length === 0 || runs.at(-1).endsWith(character)) runs.push(character);
    else runs[runs.length - 1] += character;
  }
  for (const run of runs) await browser.keys(run);
}

async function typeInto(browser, selector, text) {
  const field = await browser.$(selector);
  await field.waitForDisplayed({ timeout: 5_000 });
  // Focused, not clicked: in the narrow layout the drawer may still be sliding away over it.
  await settled(browser);
  await browser.execute((selector) => document.querySelector(selector).focus(), selector);
  await browser.keys(["Control", "a"]);
  await type(browser, text);
  await browser.waitUntil(async () => (await field.getValue()) === text, { timeout: 5_000 });
}

async function fromSidebar(browser, selector) {
  if (!(await shown(browser, ".sidebar-rail"))) return click(browser, `.sidebar ${selector}`);
  await click(browser, `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`);
  await settled(browser);
  await click(browser, `.sidebar-drawer.open ${selector}`);
}

test("an entry's long name and a long field value are seen whole at 1280 and 360 px", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await setWidth(browser, 1280, 800);
  await click(browser, '.sidebar [aria-label^="New entry in "], .sidebar [aria-label^="Nova entidade em "]');
  await typeInto(browser, ".entity-page .entity-name-input", NAME);
  await click(browser, ".entity-sidebar .sidebar-section-header .icon-button");
  await typeInto(browser, ".custom-field-value", VALUE);
  assert.deepEqual(await cutFields(browser, ".custom-field-value"), [], "a field value is cut at 1280 px");
  await setWidth(browser, 360, 740);
  await settled(browser);
  assert.deepEqual(await cutFields(browser, ".entity-name-input"), [], "the entry's name is cut at 360 px");
  assert.deepEqual(await cutFields(browser, ".custom-field-value"), [], "a field value is cut at 360 px");
  // Enter does not break the name onto a line of its own.
  await browser.execute(() => document.querySelector(".entity-name-input").focus());
  await browser.keys(["End", "Enter"]);
  assert.equal(await browser.$(".entity-name-input").getValue(), NAME);
});

test("a chapter's long title is seen whole at 360 px and at 800 px beside the history", async ({ browser }) => {
  await fromSidebar(browser, labelled("New chapter", "Novo capítulo"));
  await typeInto(browser, ".chapter-title-input", TITLE);
  await settled(browser);
  assert.deepEqual(await cutFields(browser, ".chapter-title-input"), [], "the title is cut at 360 px");
  await setWidth(browser, 800, 740);
  await browser.execute(() => document.querySelector(".chapter-pane-header .history-toggle-button:last-child").focus());
  await browser.keys("Enter");
  await (await browser.$(".version-panel")).waitForDisplayed({ timeout: 5_000 });
  await settled(browser);
  assert.deepEqual(await cutFields(browser, ".chapter-title-input"), [], "the title is cut at 800 px with the history open");
  await setWidth(browser, 1280, 800);
});

const CATEGORY = "Criaturas marinhas das profundezas do Atlântico Norte";
const BOOK_TITLE = "As Crônicas do Farol de Santa Marta e das Gaivotas Perdidas";

test("a long category name is seen whole on an entry's page at 360 px, which does not scroll sideways", async ({
  browser,
}) => {
  await setWidth(browser, 1280, 800);
  await click(browser, `.sidebar ${labelled("New category", "Nova categoria")}`);
  await typeInto(browser, ".modal-card .entity-form input", CATEGORY);
  await click(browser, ".modal-card .form-button-primary");
  await click(browser, `.sidebar ${labelled(`New entry in ${CATEGORY}`, `Nova entidade em ${CATEGORY}`)}`);
  await (await browser.$(".entity-page .category-select")).waitForDisplayed({ timeout: 5_000 });
  await setWidth(browser, 360, 740);
  await settled(browser);
  assert.deepEqual(await sidewaysScrollers(browser), [], "the entry page scrolls sideways at 360 px");
  const pill = await browser.execute(() => {
    const pill = document.querySelector(".category-select");
    const box = pill.getBoundingClientRect();
    const name = pill.querySelector(".category-select-name").getBoundingClientRect();
    return { text: pill.textContent, right: box.right, cut: name.right > box.right || name.bottom > box.bottom, window: innerWidth };
  });
  assert.equal(pill.text.startsWith(CATEGORY), true, `the pill reads ${pill.text}`);
  assert.equal(pill.cut, false, "the category's name is cut");
  assert.ok(pill.right <= pill.window, `the pill ends at ${pill.right} px in a window of ${pill.window} px`);
  await setWidth(browser, 1280, 800);
});

test("the publishing page's title field shows a long book title whole at 1280, 800 and 360 px", async ({ browser }) => {
  await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  const title = ".publish-metadata .publish-field:first-child .publish-input";
  await typeInto(browser, title, BOOK_TITLE);
  for (const width of [1280, 800, 360]) {
    await setWidth(browser, width, 740);
    await settled(browser);
    assert.deepEqual(await cutFields(browser, title), [], `the book title is cut at ${width} px`);
  }
  await setWidth(browser, 1280, 800);
});
