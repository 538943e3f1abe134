import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { setWidth } from "../layout.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, createFirstWorld, labelled, settled, texts, waitForTexts } from "../page.mjs";
import { assertShownInTheme } from "../theme-look.mjs";

// A new user publishes a world from the publishing page: title, authorship and language, a cover, the
// content and the format, then the four exports through the native save dialog. The files must open in
// the readers people use: epubcheck, qpdf and pdftotext, pandoc.

const run = promisify(execFile);
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const WORDS = ["Harbour", "lanterns", "Mira"];
const STEPS = ["metadata", "cover", "content", "format"];
// Each step's heading, in either language of the interface.
const HEADINGS = {
  metadata: ["Metadata", "Metadados"],
  cover: ["Cover", "Capa"],
  content: ["Content", "Conteúdo"],
  format: ["Format", "Formato"],
};

async function type(browser, text) {
  for (const character of text) await browser.keys(character);
}

// The entry `index` (from 1) of the Metadata step's first grid; the title's wraps its lines.
const metadataInput = (index) =>
  `.publish-grid:first-child > .publish-field:nth-child(${index}) :is(input, textarea)`;

async function fill(browser, selector, value) {
  const field = await browser.$(selector);
  await field.waitForDisplayed({ timeout: 5_000 });
  await field.click();
  await browser.keys(["Control", "a"]);
  await type(browser, value);
}

// In a narrow window the rail lives in the sidebar's drawer, which the sidebar rail's first button opens.
async function openStep(browser, step) {
  const inDrawer = await browser.execute(() => window.matchMedia("(max-width: 900px)").matches);
  if (inDrawer) {
    await click(browser, ".sidebar-rail button:first-child");
    await settled(browser); // the drawer has slid in under the pointer
  }
  await click(browser, `.publish-rail-item:nth-child(${STEPS.indexOf(step) + 1})`);
  if (inDrawer) await click(browser, ".sidebar-scrim");
}

// Exports through the footer's button to `path`; answers the milliseconds from the click to the file.
async function exportTo(browser, path) {
  const started = Date.now();
  await click(browser, ".publish-export");
  await pickInFileDialog(path);
  await browser.waitUntil(() => existsSync(path), { timeout: 30_000, timeoutMsg: `${path} was not written` });
  // The button reads its format again once the export has ended.
  await browser.waitUntil(async () => (await browser.$(".publish-export").isEnabled()), { timeout: 10_000 });
  return Date.now() - started;
}

function assertHasWords(text, reader) {
  const flat = text.replace(/\s+/g, " ");
  for (const word of WORDS) assert.ok(flat.includes(word), `${reader} lost "${word}":\n${flat.slice(0, 600)}`);
}

let folder;

test("a world with an entry and a chapter that mentions it", async ({ browser, home }) => {
  folder = home;
  await createFirstWorld(browser, "Harbour Lights");
  await click(browser, '[aria-label^="New entry in "], [aria-label^="Nova entidade em "]');
  await fill(browser, ".entity-page .entity-name-input", "Mira");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  const text = await browser.$(".chapter-editor-content .ProseMirror");
  await text.waitForDisplayed({ timeout: 10_000 });
  await text.click();
  await type(browser, "The lanterns of the Harbour were lit by Mira.");
});

test("the top bar's Publish opens the Metadata step; title, authorship and language are filled (screenshot)", async ({ browser }) => {
  await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  await waitForTexts(browser, ".publish-header h1", ["Metadata"], "the page heading reads").catch(() =>
    waitForTexts(browser, ".publish-header h1", ["Metadados"], "the page heading reads"),
  );
  await fill(browser, metadataInput(1), "Harbour Lights");
  await fill(browser, `${metadataInput(3)}.publish-input:not(.small)`, "Ana Lima");
  await fill(browser, metadataInput(4), "en ");
  await browser.waitUntil(
    async () => /^(Nothing pending\.|Nada pendente\.)$/.test(await browser.$(".publish-rail-status-note").getText()),
    { timeout: 5_000, timeoutMsg: "the rail still lists what is missing" },
  );
});

test("the Cover step: the Store proportion is chosen (screenshot)", async ({ browser }) => {
  await openStep(browser, "cover");
  await click(browser, `.cover-toolbar ${labelled("Proportion", "Proporção")} button:nth-child(3)`);
  await browser.waitUntil(async () => (await browser.$$(".publish-rail-badge.done")).length >= 3, {
    timeout: 5_000,
    timeoutMsg: "the cover step is not marked done",
  });
});

test("the Content step: the title page is left out, each chapter starts a page (screenshot)", async ({ browser }) => {
  await openStep(browser, "content");
  await click(browser, ".publish-content .publish-rows .publish-row:first-child input");
  await click(browser, ".publish-content-panel > .publish-checkbox:last-child input");
  const stored = await browser.execute(() => [...document.querySelectorAll(".publish-content-panel input")].at(-1).checked);
  assert.equal(stored, false);
});

test("the Format step shows EPUB chosen and the file name it proposes (screenshot)", async ({ browser }) => {
  await openStep(browser, "format");
  await waitForTexts(browser, ".publish-file-name", ["Harbour Lights.epub"], "the file name reads");
});

const durations = {};

for (const [index, format, extension] of [
  [1, "epub", "epub"],
  [2, "pdf", "pdf"],
  [3, "docx", "docx"],
  [4, "markdown", "md"],
]) {
  test(`exports ${format} to a picked path`, async ({ browser }) => {
    await click(browser, `.publish-format-card:nth-child(${index})`);
    durations[format] = await exportTo(browser, join(folder, `book.${extension}`));
  });
}

test("the EPUB passes epubcheck with no error and no warning", async () => {
  const jar = await run("sh", ["-c", 'readlink -f "$(command -v epubcheck)"']);
  const java = ["-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", jar.stdout.trim(), join(folder, "book.epub")];
  const { stdout, stderr } = await run("java", java);
  assert.match(stdout + stderr, /No errors or warnings detected/);
}, { timeoutMs: 120_000 });

test("the PDF passes qpdf --check and pdftotext, pandoc reads the DOCX and the Markdown", async () => {
  await run("qpdf", ["--check", join(folder, "book.pdf")]);
  assertHasWords((await run("pdftotext", [join(folder, "book.pdf"), "-"])).stdout, "pdftotext");
  assertHasWords((await run("pandoc", ["-f", "docx", "-t", "plain", join(folder, "book.docx")])).stdout, "pandoc (DOCX)");
  assertHasWords((await run("pandoc", ["-f", "markdown", "-t", "plain", join(folder, "book.md")])).stdout, "pandoc (Markdown)");
  console.log(`    export click to file on disk (small world): ${JSON.stringify(durations)} ms`);
});

test("at 1280 × 800 the rail shows its closing hint without scrolling", async ({ browser }) => {
  await setWidth(browser, 1280, 800);
  for (const step of STEPS) {
    await openStep(browser, step);
    const fit = await browser.execute(() => {
      const nav = document.querySelector(".sidebar-nav");
      const hint = document.querySelector(".publish-rail-hint").getBoundingClientRect();
      return { scrollTop: nav.scrollTop, hintBottom: hint.bottom, navBottom: nav.getBoundingClientRect().bottom };
    });
    assert.ok(fit.scrollTop === 0 && fit.hintBottom <= fit.navBottom, `${step}: ${JSON.stringify(fit)}`);
  }
});

test("every step in both themes, at 1280 and 800 pixels (screenshots)", async ({ browser, home }) => {
  const screenshots = join(home, "..", "..", "e2e-screenshots");
  for (const width of [1280, 800]) {
    await setWidth(browser, width, 760);
    for (const theme of ["light", "dark"]) {
      await browser.execute((theme) => document.documentElement.setAttribute("data-theme", theme), theme);
      for (const step of STEPS) {
        await openStep(browser, step);
        await browser.waitUntil(async () => HEADINGS[step].includes((await texts(browser, ".publish-header h1"))[0]), {
          timeout: 5_000,
          timeoutMsg: `${width} px, ${theme}: the page does not show the ${step} step`,
        });
        await assertShownInTheme(browser, ".publish-header", theme);
        // Beside the centre in a wide window; under it, further down the page, in a narrow one.
        if (width === 1280) await assertShownInTheme(browser, ".publish-panel", theme);
        await wait(250);
        const shot = Buffer.from(await browser.takeScreenshot(), "base64");
        writeFileSync(join(screenshots, `publishing-page-${width}-${theme}-${step}.png`), shot);
      }
    }
  }
});
