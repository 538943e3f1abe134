import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, settled } from "../page.mjs";

// Every text of every view can be read in both themes: the contrast of its colour with what stands behind
// it, as the window computes both, is at least 4.5:1, and 3:1 for large text (24 px and up, or 18.66 px
// and up in bold). Disabled controls are left out, as the guidelines leave them.

const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Runs in the page: the visible texts below their contrast, each as "ratio needed: text (where) colour on
// background". The colours are read through a drawing surface, which turns any CSS colour into sRGB.
async function lowContrastTexts() {
  // Texts fading in are measured once they are there, also those whose fading began while others ended.
  const playing = () => document.getAnimations().filter((animation) => animation.playState === "running" || animation.pending);
  for (let animations = playing(); animations.length > 0; animations = playing()) {
    await Promise.all(animations.map((animation) => animation.finished.catch(() => undefined)));
  }
  const surface = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  const rgba = (color) => {
    surface.clearRect(0, 0, 1, 1);
    surface.fillStyle = "#000";
    surface.fillStyle = color;
    surface.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = surface.getImageData(0, 0, 1, 1).data;
    return { r, g, b, a: a / 255 };
  };
  const over = (top, below) => ({
    r: top.r * top.a + below.r * (1 - top.a),
    g: top.g * top.a + below.g * (1 - top.a),
    b: top.b * top.a + below.b * (1 - top.a),
    a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const channel = (value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  };
  const ratio = (one, other) => {
    const [light, dark] = [luminance(one), luminance(other)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  // What stands behind an element: its own background and its ancestors', laid over one another down to the
  // first opaque one (the page's canvas at the bottom).
  const background = (element) => {
    const layers = [];
    for (let node = element; node instanceof Element; node = node.parentElement) {
      const color = rgba(getComputedStyle(node).backgroundColor);
      if (color.a > 0) layers.push(color);
      if (color.a >= 1) break;
    }
    return layers.reduceRight((below, top) => over(top, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const opacity = (element) => {
    let product = 1;
    for (let node = element; node instanceof Element; node = node.parentElement) {
      product *= Number(getComputedStyle(node).opacity);
    }
    return product;
  };
  const name = (element) => `${element.tagName.toLowerCase()}${[...element.classList].map((c) => `.${c}`).join("")}`;
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return box.width > 0 && box.height > 0 && style.visibility === "visible" && Number(style.opacity) > 0;
  };

  const checked = new Map();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text !== null; text = walker.nextNode()) {
    const element = text.parentElement;
    if (element === null || text.textContent.trim() === "" || checked.has(element)) continue;
    if (element.closest("option, script, style, [inert]")) continue;
    checked.set(element, text.textContent.trim());
  }
  for (const field of document.querySelectorAll("input:not([type=checkbox], [type=radio], [type=range], [type=color]), textarea, select")) {
    if (field.value !== "" && !checked.has(field)) checked.set(field, field.value);
  }

  const offenders = [];
  for (const [element, words] of checked) {
    const disabled = element.closest(":disabled, [aria-disabled='true']") ?? element.closest("label")?.querySelector(":disabled");
    if (!shown(element) || disabled) continue;
    const style = getComputedStyle(element);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const needed = large ? 3 : 4.5;
    const behind = background(element);
    const ink = rgba(style.color);
    const seen = over({ ...ink, a: ink.a * opacity(element) }, behind);
    const contrast = ratio(seen, behind);
    if (contrast + 0.005 < needed) {
      const css = (color) => `rgb(${Math.round(color.r)} ${Math.round(color.g)} ${Math.round(color.b)})`;
      offenders.push(`${contrast.toFixed(2)} < ${needed}: "${words.slice(0, 40)}" (${name(element)}) ${css(seen)} on ${css(behind)}`);
    }
  }
  return offenders;
}

const VIEWS = [];
const view = (name, open) => VIEWS.push({ name, open });

view("overview", (browser) => browser.keys(["Control", "Shift", "h"]));
view("chapter", (browser) => click(browser, ".chapter-row"));
view("entry", (browser) => click(browser, ".entity-row"));
view("tag", (browser) => click(browser, ".sidebar .tag-chip"));
view("search", async (browser) => {
  await click(browser, `.top-bar ${labelled("Search this world…", "Buscar no mundo…")}`);
  await browser.keys("farol");
  await (await browser.$(".search-panel .search-results")).waitForDisplayed({ timeout: 10_000 });
});
view("statistics", (browser) => click(browser, ".sidebar-footer .sidebar-nav-link:nth-child(2)"));
view("connection map", (browser) => click(browser, ".sidebar-footer .sidebar-nav-link:nth-child(1)"));
view("settings", (browser) => click(browser, ".sidebar-footer .sidebar-search-button"));
view("project menu", (browser) => click(browser, ".project-menu-button"));
view("help", (browser) => chooseFromProjectMenu(browser, ["Help", "Ajuda"]));
for (const [index, step] of ["metadata", "cover", "content", "format"].entries()) {
  view(`publishing, ${step}`, async (browser) => {
    if ((await browser.$$(".publish-page")).length === 0) await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
    await click(browser, `.publish-rail-item:nth-child(${index + 1})`);
  });
}
view("the history beside the chapter", async (browser) => {
  await click(browser, ".chapter-row");
  await click(browser, ".chapter-pane-header .history-toggle-button:last-child");
  await (await browser.$(".version-panel")).waitForDisplayed({ timeout: 5_000 });
});

const setTheme = (browser, theme) => browser.execute((theme) => document.documentElement.setAttribute("data-theme", theme), theme);

test("every view's texts read at AA contrast in the light and the dark theme", async ({ browser }) => {
  await createFirstWorld(browser, "Farol");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const text = await browser.$(".chapter-editor-content .ProseMirror");
  await text.waitForDisplayed({ timeout: 10_000 });
  await text.click();
  await browser.keys("O farol acendeu-se sobre ");
  await click(browser, '.sidebar [aria-label^="New entry in "], .sidebar [aria-label^="Nova entidade em "]');
  await click(browser, ".entity-sidebar .sidebar-section-header .icon-button");
  await click(browser, ".entity-tags-row input");
  await browser.keys(["c", "o", "s", "t", "a", "Enter"]);
  await click(browser, ".chapter-row");
  await click(browser, ".chapter-editor-content .ProseMirror");
  await browser.keys("End");
  // The driver drops a character typed twice in a row within one call.
  await browser.keys(" [");
  await browser.keys("[Nova");
  await (await browser.$(".mention-popup")).waitForDisplayed({ timeout: 5_000 });
  await browser.keys("Enter");

  const offenders = [];
  for (const theme of ["light", "dark"]) {
    await setTheme(browser, theme);
    for (const { name, open } of VIEWS) {
      await open(browser);
      await settled(browser);
      await wait(250);
      for (const offender of await browser.execute(lowContrastTexts)) offenders.push(`${theme}, ${name}: ${offender}`);
      await browser.keys("Escape");
    }
  }
  console.log(offenders.join("\n"));
  assert.deepEqual(offenders, [], `${offenders.length} texts below their contrast`);
});
