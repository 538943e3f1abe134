import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { dataPath, hostCall } from "../host-call.mjs";
import { loadIntoPage, pageBundle } from "../page-bundle.mjs";

// The small test book goes through the four writers and the real host builders; the files must then open
// in the readers people use: epubcheck, qpdf and pdftotext, pandoc, LibreOffice.

const run = promisify(execFile);
// Words away from a chapter's first letter, which the PDF sets apart as a drop capital; the last ones come
// out wrong when a control character, a mention's space or a field stored as a number is printed as stored.
const WORDS = ["Dawn", "Harbour", "Quoted line", "chapter words", "alpha", "three", "Mira"];
const LAST_LETTERS = ["Controls del nel csi gone.", "Cuca do Farol, calmly.", "7: sete", "Age: 5"];
// DEL and the C1 controls, which no format may hold.
const CONTROLS = /[\u007F-\u009F]/;
let folder;

function assertHasWords(text, reader, words = [...WORDS, ...LAST_LETTERS]) {
  const flat = text.replace(/\s+/g, " ");
  for (const word of [...words, "(untitled)"]) assert.ok(flat.includes(word), `${reader} lost "${word}":\n${flat.slice(0, 600)}`);
}

// The test book's lists: bullets on three levels, then an ordered list of two items.
function assertListsMarked(text, reader) {
  const flat = text.replace(/\s+/g, " ");
  for (const item of [/• one/, /• two/, /• three/, /• first part/, /1\. alpha/, /2\. beta/]) {
    assert.match(flat, item, `${reader} shows no number or bullet before the list item:\n${flat.slice(0, 1200)}`);
  }
}

// epubcheck ships as a jar that runs by its own name only with binfmt support; a quick JIT suits one short check.
async function epubcheck(path) {
  const jar = await run("sh", ["-c", "readlink -f \"$(command -v epubcheck)\""]);
  const { stdout, stderr } = await run("java", ["-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", jar.stdout.trim(), path]);
  return stdout + stderr;
}

// The DOCX as LibreOffice prints it: the path of the PDF it converts it to. Its text is read with the
// layout kept: the book's line spacing sets a list's number a little apart from its line.
async function officePdf(name) {
  const out = join(folder, "converted");
  mkdirSync(out, { recursive: true });
  // A profile of its own, so a LibreOffice the user runs meanwhile is not disturbed.
  const profile = `-env:UserInstallation=file://${join(folder, "office-profile")}`;
  await run("soffice", [profile, "--headless", "--convert-to", "pdf", "--outdir", out, join(folder, `${name}.docx`)]);
  return join(out, `${name}.pdf`);
}

async function epubPages() {
  const { stdout: listing } = await run("unzip", ["-Z1", join(folder, "book.epub")]);
  const pages = listing.split("\n").filter((name) => /chapter_\d+\.xhtml$/.test(name));
  return Promise.all(pages.map(async (name) => (await run("unzip", ["-p", join(folder, "book.epub"), name])).stdout));
}

test("builds the test book in every format through the host", async ({ browser }) => {
  folder = await dataPath(browser, "books");
  await hostCall(browser, "fileService.makeDirectory", { path: folder, recursive: true });
  await loadIntoPage(browser, await pageBundle("tests/e2e/page-modules/publishingBooks.ts"));
  const untitled = await browser.execute((folder) => globalThis.writeTestBooks(folder), folder);
  assert.equal(untitled, "(untitled)");
  for (const name of ["book.epub", "book.pdf", "book.docx", "book.md"]) assert.ok(existsSync(join(folder, name)), name);
});

test("a font address the assets do not hold is refused, not embedded as the entry page", async ({ browser }) => {
  const answer = await browser.execute(() => globalThis.loadFontsFromWrongAddresses());
  assert.match(answer, /lora-400\.woff .*não é um arquivo WOFF/);
});

test(
  "the EPUB passes epubcheck with no error and no warning",
  async () => {
    assert.match(await epubcheck(join(folder, "book.epub")), /No errors or warnings detected/);
  },
  { timeoutMs: 120_000 },
);

test("the PDF passes qpdf --check and pdftotext gives back its titles and words", async () => {
  await run("qpdf", ["--check", join(folder, "book.pdf")]);
  const { stdout } = await run("pdftotext", [join(folder, "book.pdf"), "-"]);
  assertHasWords(stdout, "pdftotext");
  assertListsMarked(stdout, "pdftotext");
});

test("pandoc reads back the Markdown and the DOCX with their titles and words", async () => {
  const markdown = await run("pandoc", ["-f", "markdown", "-t", "plain", join(folder, "book.md")]);
  assertHasWords(markdown.stdout, "pandoc (Markdown)");
  const docx = await run("pandoc", ["-f", "docx", "-t", "plain", join(folder, "book.docx")]);
  assertHasWords(docx.stdout, "pandoc (DOCX)");
});

// The chapters of what writers type (readBackChapter, lastLettersChapter), as a reader shows them.
test("the Markdown of the typed chapters renders as written in a GitHub-flavoured reader", async () => {
  const { stdout } = await run("pandoc", ["-f", "gfm", "-t", "html", join(folder, "book.md")]);
  const html = stdout.replace(/\s+/g, " ");
  const checks = [
    ["the bold word keeps its space outside the mark", "Opening <strong>bold</strong> word,"],
    ["the e-mail address stays whole", '<a href="mailto:ana_lima@example.com">ana_lima@example.com</a> wrote.'],
    ["the tab-indented paragraph stays a paragraph", "<p>Tabbed paragraph.</p>"],
    ["the typed tildes stay tildes", "<p>A literal ~~x~~ stays.</p>"],
    ["the mention meets its comma", '<a href="#mira-tide">Mira &lt;Tide&gt;</a>, said the pilot.'],
    ["the address holding <y>", '<a href="https://example.org/ação?q=1&amp;x=%3Cy%3E#frag">https://example.org/ação?q=1&amp;x=&lt;y&gt;#frag</a> and'],
    ["the address with underscores", '<a href="http://www.site_a.org/b_c">www.site_a.org/b_c</a> now.'],
    ["two breaks and one", "<p>Verse one<br /> <br /> verse two<br /> verse three</p>"],
    ["the dedication's line break", "<p><em>For Ana,</em><br /> <em>and Rui</em></p>"],
  ];
  for (const [what, expected] of checks) assert.ok(html.includes(expected), `${what}: no ${expected} in\n${html.slice(0, 4000)}`);
  assert.doesNotMatch(html, /<pre|<del>x/);
});

test("the EPUB's page of the typed chapter reads as written, its drop cap on the first words", async () => {
  const page = (await epubPages()).find((text) => text.includes("<h1>Read back</h1>"));
  assert.ok(page, "no page of the typed chapter");
  const flat = page.replace(/\s+/g, " ");
  assert.match(flat, /<div class="chapter-body"> <p>&#160;<\/p> <p class="chapter-opening">Opening <strong>bold <\/strong>word,/);
  assert.ok(flat.includes("ana_lima@example.com wrote."), flat);
  assert.ok(flat.includes("<p>\tTabbed paragraph.</p>") || flat.includes("<p> Tabbed paragraph.</p>"), flat);
  assert.ok(flat.includes("<p>A literal ~~x~~ stays.</p>"), flat);
  assert.match(flat, /<a epub:type="noteref" href="#(note-[^"]+)">Mira &lt;Tide&gt;<\/a>, said the pilot\./);
  assert.match(
    flat,
    /<aside epub:type="footnote" id="note-[^"]+"><p><strong>Mira &lt;Tide&gt;<\/strong> — A pilot &amp; guide\. \(<a href="chapter_\d+\.xhtml#glossary-[^"]+">Entity glossary<\/a>\)<\/p><\/aside>/,
  );
  const { stdout: stylesheet } = await run("unzip", ["-p", join(folder, "book.epub"), "OEBPS/stylesheet.css"]);
  assert.match(stylesheet, /\.chapter-body > p\.chapter-opening::first-letter \{ float: left;/);
});

test("the EPUB prints the last letters as written: notes, controls, fields, the dash opening", async () => {
  const pages = await epubPages();
  for (const page of pages) assert.doesNotMatch(page, CONTROLS);
  const page = pages.find((text) => text.includes("<h1>Last letters</h1>"));
  assert.ok(page, "no page of the last letters");
  const flat = page.replace(/\s+/g, " ");
  // A dash is no drop cap: the opening paragraph is only set flush.
  assert.match(flat, /<div class="chapter-body"> <p class="chapter-first">— Who goes there\? asked <a epub:type="noteref" href="#note-[^"]+">Cuca do Farol<\/a>, calmly\.<\/p>/);
  // NEL ends a line, as a line feed does.
  assert.ok(flat.includes("<p>Controls del nel<br/> csi gone.</p>"), flat);
  assert.match(flat, /<aside epub:type="footnote" id="note-[^"]+"><p><strong>Cuca do Farol<\/strong> — Keeper of Cuca do Farol, mesmo assim\. \(/);
  const glossary = pages.find((text) => text.includes('class="glossary"')).replace(/\s+/g, " ");
  assert.ok(glossary.includes("<li><strong>7:</strong> sete</li>") && glossary.includes("<li><strong>Age:</strong> 5</li>"), glossary);
});

// The page of the typed chapter laid out in the window's web view with the book's stylesheet, as a reader
// built on it would: its one-line opening is followed by a paragraph that must start below the cap.
test("the paragraph after a one-line opening starts below the drop cap, at its own indent", async ({ browser }) => {
  const page = (await epubPages()).find((text) => text.includes("<h1>Read back</h1>"));
  const body = page.match(/<body[^>]*>([\s\S]*)<\/body>/)[1];
  const { stdout: stylesheet } = await run("unzip", ["-p", join(folder, "book.epub"), "OEBPS/stylesheet.css"]);
  const measured = await browser.execute(
    (body, stylesheet) => {
      const host = document.createElement("div");
      host.style.cssText = "position: fixed; left: 0; top: 0; width: 900px; background: white; z-index: 99999";
      document.body.append(host);
      const root = host.attachShadow({ mode: "open" });
      const sheet = new CSSStyleSheet();
      sheet.replaceSync(stylesheet);
      root.adoptedStyleSheets = [sheet];
      const book = document.createElement("div");
      book.innerHTML = body;
      root.append(book);
      const opening = root.querySelector("p.chapter-opening");
      const next = opening.nextElementSibling;
      const firstGlyph = document.createRange();
      firstGlyph.setStart(next.firstChild, 0);
      firstGlyph.setEnd(next.firstChild, 2);
      const glyph = firstGlyph.getClientRects()[0];
      const openingLines = document.createRange();
      openingLines.selectNodeContents(opening);
      const result = {
        openingLines: new Set([...openingLines.getClientRects()].map((rect) => Math.round(rect.top))).size,
        nextTop: next.getBoundingClientRect().top - opening.getBoundingClientRect().top,
        fontSize: parseFloat(getComputedStyle(opening).fontSize),
        glyphLeft: glyph.left,
        indentedLeft: next.getBoundingClientRect().left + parseFloat(getComputedStyle(next).textIndent),
      };
      host.remove();
      return result;
    },
    body,
    stylesheet,
  );
  const report = JSON.stringify(measured);
  assert.ok(measured.openingLines <= 2, `the opening is no short one: ${report}`);
  assert.ok(Math.abs(measured.glyphLeft - measured.indentedLeft) < 1, `the next paragraph runs beside the cap: ${report}`);
  // The cap stands three lines high (3em): below it means well below two lines of the text.
  assert.ok(measured.nextTop >= 2 * measured.fontSize, `the next paragraph starts beside the cap: ${report}`);
});

test("the PDF prints letters written with combining marks in the font's accented letters", async () => {
  const { stdout } = await run("pdftotext", [join(folder, "book.pdf"), "-"]);
  assert.ok(stdout.replace(/\s+/g, " ").includes("Composed Öl and cão."), stdout);
});

test("the DOCX and the Markdown hold no DEL and no C1 control", async () => {
  const { stdout: document } = await run("unzip", ["-p", join(folder, "book.docx"), "word/document.xml"]);
  assert.doesNotMatch(document, CONTROLS);
  assert.doesNotMatch(readFileSync(join(folder, "book.md"), "utf8"), CONTROLS);
});

test(
  "LibreOffice converts the DOCX to PDF",
  async () => {
    const { stdout } = await run("pdftotext", ["-layout", await officePdf("book"), "-"]);
    assertHasWords(stdout, "LibreOffice");
    assertListsMarked(stdout, "LibreOffice");
  },
  { timeoutMs: 120_000 },
);

// The edge-case book, one chapter per case where formats used to part ways, read back by each format's
// readers: the same numbers, line breaks, empty lines and letters must come out of all four. Readers part
// lines and list items by empty lines of their own, so only the readers named count empty lines; pandoc
// reads a DOCX's empty paragraphs and doubled line breaks as nothing, and pdftotext gives an empty line no
// line: there the lines are only in order (the typesetter's tests count them).
const EDGE_READINGS = [
  ["the lists numbered from their starts", "5. fifth\n6. sixth"],
  ["the list after it numbered on its own", "1. first"],
  ["two hard breaks as an empty line", "Verse one\n\nverse two\nverse three", ["epub", "markdown"], ["docx"]],
  ["composed letters, controls as spaces", "José read the Title with controls."],
  ["the line separator and NEL as line ends", "One line\nand the next\nand the last."],
  ["the year opening a chapter", "1999 was the year."],
  ["a line feed inside another program's text as a line end", "Lines from elsewhere\nand their next."],
  ["the dedication's empty lines", "For Ana,\n\nand Rui\n\n\nand the sea", ["epub", "markdown"], ["docx"]],
];

const escapedForPattern = (text) => text.replace(/[.?*+()[\]\\^$|{}]/g, "\\$&");

// A reader's text as lines: white space inside a line collapsed and trimmed, list markers as "5. ", a drop
// capital that pdftotext gives a line of its own put back before its word.
function readLines(text) {
  return text
    .replace(/\r/g, "")
    .split("\n")
    .map((line) => line.replace(/[\s\u00A0]+/g, " ").trim().replace(/^(\d+)\.\s+/, "$1. "))
    .join("\n")
    .replace(/(^|\n)(\p{Lu})\n+(?=\p{Ll})/gu, "$1$2");
}

// The lines of an HTML text: each list item on a line of its own, numbered from its list's start; each
// paragraph ends a line, and `paragraphGap` more where the reader shows a gap between paragraphs.
function htmlLines(html, paragraphGap = "") {
  return html
    .replace(/<head>.*?<\/head>/s, "")
    .replace(/\n/g, " ")
    .replace(/<li><p>(.*?)<\/p><\/li>/g, "<li>$1</li>")
    .replace(/<ol(?: start="(\d+)")?[^>]*>(.*?)<\/ol>/g, (_all, start, items) => {
      let number = Number(start ?? 1);
      return items.replace(/<li>/g, () => `${number++}. `).replace(/<\/li>/g, "\n");
    })
    .replace(/<br ?\/>/g, "\n")
    .replace(/<\/p>\s*(?=<p>)/g, `</p>${paragraphGap}`)
    .replace(/<\/(p|h1)>/g, "\n")
    .replace(/<[^>]+>/g, "")
    .replace(/&#160;/g, "")
    .replace(/&amp;/g, "&");
}

async function edgeReadings(browser) {
  const edge = (extension) => join(folder, `edge.${extension}`);
  await browser.execute((folder) => globalThis.writeEdgeCaseBooks(folder), folder);
  const { stdout: listing } = await run("unzip", ["-Z1", edge("epub")]);
  const pages = listing.split("\n").filter((name) => /chapter_\d+\.xhtml$/.test(name)).sort((a, b) => a.localeCompare(b, "en", { numeric: true }));
  let epub = "";
  for (const name of pages) epub += htmlLines((await run("unzip", ["-p", edge("epub"), name])).stdout);
  const pdf = (await run("pdftotext", [edge("pdf"), "-"])).stdout;
  // pandoc's plain text gives two line breaks in a row as one: the Markdown is read as HTML.
  const docx = (await run("pandoc", ["-f", "docx", "-t", "plain", "--wrap=none", edge("docx")])).stdout;
  const markdown = htmlLines((await run("pandoc", ["-f", "gfm", "-t", "html", edge("md")])).stdout, "\n");
  return { epub, pdf, docx, markdown };
}

test("the edge-case book reads the same in the EPUB, the PDF, the DOCX and the Markdown", async ({ browser }) => {
  const readings = await edgeReadings(browser);
  for (const [reader, text] of Object.entries(readings)) {
    const lines = readLines(text);
    for (const [what, expected, countingEmptyLines = [], unread = []] of EDGE_READINGS) {
      if (unread.includes(reader)) continue;
      const exact = escapedForPattern(expected);
      const pattern = countingEmptyLines.includes(reader) ? exact : exact.replace(/\n+/g, "\n+");
      assert.match(lines, new RegExp(`(^|\n)${pattern}(\n|$)`), `${reader}: ${what}: no\n${expected}\nin\n${lines}`);
    }
  }
});

test(
  "the edge-case EPUB passes epubcheck, and every page carries the book's language",
  async () => {
    assert.match(await epubcheck(join(folder, "edge.epub")), /No errors or warnings detected/);
    const { stdout: listing } = await run("unzip", ["-Z1", join(folder, "edge.epub")]);
    for (const name of listing.split("\n").filter((entry) => entry.endsWith(".xhtml"))) {
      const page = (await run("unzip", ["-p", join(folder, "edge.epub"), name])).stdout;
      assert.match(page, /<html [^>]*xml:lang="pt-BR" lang="pt-BR">/, name);
    }
  },
  { timeoutMs: 120_000 },
);

test("the edge-case PDF passes qpdf and breaks the long address after its parts, the first line holding its start", async () => {
  await run("qpdf", ["--check", join(folder, "edge.pdf")]);
  // The layout kept, so the line beside the drop capital of the paragraph before stays one line.
  const { stdout } = await run("pdftotext", ["-layout", join(folder, "edge.pdf"), "-"]);
  const lines = stdout.split("\n").map((line) => line.replace(/\s+/g, " ").trim());
  const first = lines.findIndex((line) => /(^|\s)See https:\/\//.test(line));
  assert.ok(first >= 0, stdout);
  const last = lines.findIndex((line, index) => index > first && line.endsWith("for more."));
  for (const line of lines.slice(first, last)) assert.match(line, /[/.\-?&=]$/, `an address line cut inside a part: ${line}`);
});

test(
  "LibreOffice shows the edge-case DOCX with its numbers and its title",
  async () => {
    const printed = await officePdf("edge");
    const { stdout } = await run("pdftotext", ["-layout", printed, "-"]);
    const flat = stdout.replace(/\s+/g, " ");
    for (const item of ["5. fifth", "6. sixth", "1. first"]) assert.ok(flat.includes(item), `${item}:\n${flat}`);
    const { stdout: info } = await run("pdfinfo", [printed]);
    assert.match(info, /Title:\s+Edges/, info);
  },
  { timeoutMs: 120_000 },
);

test("a request text the host cannot read is refused with the key path and the byte where it fails", async ({ browser }) => {
  const answer = await browser.execute(() => globalThis.buildPdfOfSpans([{ text: "antes " }, { text: "a\ud800b" }]));
  assert.match(answer, /Problem while parsing a string at `spec\.blocks\[0\]\.spans\[1\]\.text`, byte \d+/);
});

test("a lone surrogate in a chapter prints as a question mark and the rest of the book is there", async ({ browser }) => {
  const path = join(folder, "torn.pdf");
  await browser.execute((path) => globalThis.writeBookWithLoneSurrogate(path), path);
  const { stdout } = await run("pdftotext", [path, "-"]);
  assert.match(stdout, /Torn \?half here\./);
  assertHasWords(stdout, "pdftotext", WORDS);
});

test("the host keeps answering while it builds a long book", async ({ browser }) => {
  const measured = await browser.executeAsync((done) => {
    const text = "palavra ".repeat(60).trim();
    const blocks = Array.from({ length: 6_000 }, () => ({ style: "body", spans: [{ text }] }));
    const page = { widthMm: 148, heightMm: 210, marginTopMm: 20, marginBottomMm: 20, marginInnerMm: 18, marginOuterMm: 18 };
    const spec = { title: "Longo", author: "", page, family: "serif", sizePt: 11, lineHeight: 1.4, runningHead: "", pageNumbers: true, blocks };
    const call = (name, args) =>
      fetch(`ipc://localhost/${name}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(args) });
    let building = true;
    let slowestAnswer = 0;
    // A quick call the window's own thread answers, again and again while the book is built.
    const ask = async () => {
      while (building) {
        const asked = performance.now();
        await call("pathService.join", { parts: ["a", "b"] });
        slowestAnswer = Math.max(slowestAnswer, performance.now() - asked);
      }
    };
    const started = performance.now();
    const asking = ask();
    call("build_pdf", { spec })
      .then(async (response) => ({ ok: response.ok, size: (await response.arrayBuffer()).byteLength }))
      .then(async (answer) => {
        building = false;
        await asking;
        done({ ...answer, buildMs: performance.now() - started, slowestAnswer });
      });
  });
  assert.equal(measured.ok, true);
  // A builder on the window's thread would hold every other call until the book is done.
  assert.ok(measured.slowestAnswer < measured.buildMs / 2, JSON.stringify(measured));
});
