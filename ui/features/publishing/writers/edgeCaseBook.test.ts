import { spawnSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../../i18n";
import { buildDocxEntries } from "./docx/buildDocxEntries";
import { EDGE_CHAPTERS, EDGE_DEDICATION_LINES, edgeCaseBook, edgeCaseBookSettings } from "./edgeCaseBook";
import { buildEpubRequest } from "./epub/buildEpubRequest";
import { renderMarkdownBook } from "./markdown/renderMarkdown";
import { buildPdfSpec } from "./pdf/buildPdfSpec";
import type { Block } from "./pdf/PdfSpec";

// The edge-case book through the four writers, each read back the way its readers show it: the paragraphs
// of every chapter and the dedication's lines must be the same in all four.

const NOW = new Date(2025, 4, 1, 12);
const underCi = !["", "0", "false"].includes(process.env.CI ?? "");
const pandocRuns = underCi || spawnSync("pandoc", ["--version"]).status === 0;

beforeEach(() => LocaleStore.getState().setLocale("en"));
afterEach(() => LocaleStore.getState().setLocale("pt"));

/** What a reader sees of a paragraph: its lines, white space within a line collapsed, no-break spaces as spaces. */
const seen = (text: string) =>
  text
    .split("\n")
    .map((line) => line.replace(/[\s\u00A0]+/g, " ").trim())
    .join("\n");

function parse(markup: string, type: DOMParserSupportedType): Document {
  const parsed = new DOMParser().parseFromString(markup, type);
  const error = parsed.querySelector("parsererror");
  if (error) throw new Error(`not well-formed: ${error.textContent}`);
  return parsed;
}

/** An element's text with its line breaks as line feeds; a line feed of the markup is white space. */
function elementText(element: Element): string {
  let text = "";
  for (const child of element.childNodes) {
    if (child.nodeType === child.TEXT_NODE) text += child.textContent!.replaceAll("\n", " ");
    else if ((child as Element).localName === "br") text += "\n";
    else text += elementText(child as Element);
  }
  return text;
}

/** The paragraphs of HTML blocks: a list item numbered from its list's start, or bulleted. */
function htmlParagraphs(blocks: readonly Element[]): string[] {
  return blocks.flatMap((block) => {
    if (block.localName === "ol" || block.localName === "ul") {
      const start = Number(block.getAttribute("start") ?? "1");
      return [...block.children].map((item, index) =>
        seen(`${block.localName === "ol" ? `${start + index}.` : "•"} ${elementText(item)}`),
      );
    }
    return [seen(elementText(block))];
  });
}

function epubBook() {
  const request = buildEpubRequest(edgeCaseBook(), edgeCaseBookSettings(), "1.9.0", NOW);
  const page = (title: string) => {
    const found = request.chapters.find((chapter) => chapter.title === title);
    if (!found) throw new Error(`no page ${title}`);
    return parse(
      `<body xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">${found.xhtml}</body>`,
      "application/xml",
    );
  };
  return { request, page };
}

function epubChapter(title: string): string[] {
  return htmlParagraphs([...epubBook().page(title).querySelector(".chapter-body")!.children]);
}

function epubDedication(): string[] {
  return htmlParagraphs([...epubBook().page("Dedication").querySelectorAll("p")]).flatMap((paragraph) => paragraph.split("\n"));
}

function pdfBlocks(): Block[] {
  return buildPdfSpec(edgeCaseBook(), edgeCaseBookSettings(), "1.9.0", NOW).blocks;
}

const blockText = (block: Block) =>
  seen(`${block.marker === undefined ? "" : `${block.marker} `}${block.spans.map((span) => span.text).join("")}`);

function pdfChapter(title: string): string[] {
  const blocks = pdfBlocks();
  const start = blocks.findIndex((block) => block.style === "heading1" && block.spans[0].text === title);
  const end = blocks.findIndex((block, index) => index > start && block.style === "heading1");
  return blocks.slice(start + 1, end < 0 ? undefined : end).map(blockText);
}

function pdfDedication(): string[] {
  const blocks = pdfBlocks();
  return blocks
    .slice(
      0,
      blocks.findIndex((block) => block.style === "heading1"),
    )
    .flatMap((block) => blockText(block).split("\n"));
}

function docxBook() {
  const entries = buildDocxEntries(edgeCaseBook(), edgeCaseBookSettings(), "1.9.0", NOW);
  const part = (name: string) => parse(entries.find((entry) => entry.name === name)!.content, "application/xml");
  const numbering = part("word/numbering.xml");
  const starts = new Map<string, { start: number; bullet: boolean }>();
  for (const num of numbering.getElementsByTagName("w:num")) {
    const abstractId = num.getElementsByTagName("w:abstractNumId")[0].getAttribute("w:val");
    const abstract = [...numbering.getElementsByTagName("w:abstractNum")].find(
      (found) => found.getAttribute("w:abstractNumId") === abstractId,
    )!;
    const level = abstract.getElementsByTagName("w:lvl")[0];
    starts.set(num.getAttribute("w:numId")!, {
      start: Number(level.getElementsByTagName("w:start")[0].getAttribute("w:val")),
      bullet: level.getElementsByTagName("w:numFmt")[0].getAttribute("w:val") === "bullet",
    });
  }
  const counted = new Map<string, number>();
  const paragraphs = [...part("word/document.xml").getElementsByTagName("w:p")].map((paragraph) => {
    let text = "";
    for (const node of paragraph.getElementsByTagName("*")) {
      if (node.tagName === "w:t") text += node.textContent;
      if (node.tagName === "w:br" && !node.hasAttribute("w:type")) text += "\n";
    }
    const numId = paragraph.getElementsByTagName("w:numId")[0]?.getAttribute("w:val");
    if (numId) {
      const list = starts.get(numId)!;
      const count = counted.get(numId) ?? 0;
      counted.set(numId, count + 1);
      text = `${list.bullet ? "•" : `${list.start + count}.`} ${text}`;
    }
    const style = paragraph.getElementsByTagName("w:pStyle")[0]?.getAttribute("w:val");
    return { style, pageBreak: paragraph.getElementsByTagName("w:br")[0]?.getAttribute("w:type") === "page", text: seen(text) };
  });
  return paragraphs;
}

function docxChapter(title: string): string[] {
  const paragraphs = docxBook();
  const start = paragraphs.findIndex((paragraph) => paragraph.style === "Heading1" && paragraph.text === title);
  const end = paragraphs.findIndex(
    (paragraph, index) => index > start && (paragraph.style === "Heading1" || paragraph.pageBreak),
  );
  return paragraphs.slice(start + 1, end < 0 ? undefined : end).map((paragraph) => paragraph.text);
}

function docxDedication(): string[] {
  const paragraphs = docxBook();
  return paragraphs
    .slice(
      0,
      paragraphs.findIndex((paragraph) => paragraph.style === "Heading1"),
    )
    .filter((paragraph) => !paragraph.pageBreak)
    .flatMap((paragraph) => paragraph.text.split("\n"));
}

function markdownHtml(): Document {
  const markdown = renderMarkdownBook(edgeCaseBook(), edgeCaseBookSettings(), "1.9.0", NOW);
  const rendered = spawnSync("pandoc", ["-f", "gfm", "-t", "html"], { input: markdown, encoding: "utf8" });
  if (rendered.status !== 0) throw new Error(rendered.stderr || String(rendered.error));
  return parse(`<html><body>${rendered.stdout}</body></html>`, "text/html");
}

/** The blocks after the first element that matches `isStart`, up to the next heading or rule. */
function blocksAfter(document: Document, isStart: (element: Element) => boolean): Element[] {
  const elements = [...document.body.children];
  const start = elements.findIndex(isStart);
  const end = elements.findIndex((element, index) => index > start && ["h1", "hr"].includes(element.localName));
  return elements.slice(start + 1, end < 0 ? undefined : end);
}

function markdownChapter(title: string): string[] {
  return htmlParagraphs(blocksAfter(markdownHtml(), (element) => element.localName === "h1" && element.textContent === title));
}

// A reader shows the gap between two paragraphs as an empty line.
function markdownDedication(): string[] {
  return htmlParagraphs(blocksAfter(markdownHtml(), () => false)).flatMap((paragraph, index) => [
    ...(index > 0 ? [""] : []),
    ...paragraph.split("\n"),
  ]);
}

describe("the edge-case book in every format", () => {
  it.each(EDGE_CHAPTERS.map((chapter) => [chapter.title, chapter.read] as const))(
    "reads the chapter %s back alike from the EPUB, the PDF and the DOCX",
    (title, expected) => {
      expect({ epub: epubChapter(title), pdf: pdfChapter(title), docx: docxChapter(title) }).toEqual({
        epub: expected,
        pdf: expected,
        docx: expected,
      });
    },
  );

  it.skipIf(!pandocRuns).each(EDGE_CHAPTERS.map((chapter) => [chapter.title, chapter.read] as const))(
    "reads the chapter %s back alike from the Markdown",
    (title, expected) => {
      expect(markdownChapter(title)).toEqual(expected);
    },
  );

  it("keeps the dedication's empty lines in the EPUB, the PDF and the DOCX", () => {
    expect({ epub: epubDedication(), pdf: pdfDedication(), docx: docxDedication() }).toEqual({
      epub: EDGE_DEDICATION_LINES,
      pdf: EDGE_DEDICATION_LINES,
      docx: EDGE_DEDICATION_LINES,
    });
  });

  it.skipIf(!pandocRuns)("keeps the dedication's empty lines in the Markdown", () => {
    expect(markdownDedication()).toEqual(EDGE_DEDICATION_LINES);
  });

  it("opens a chapter whose first paragraph starts with a digit without a drop cap, flush in the EPUB as in the PDF", () => {
    const { request, page } = epubBook();
    const first = page("Year").querySelector(".chapter-body > p")!;
    const capped = request.stylesheet.match(/^(.*)::first-letter/m)![1];
    expect(first.matches(capped.replace(".chapter-body > ", "p"))).toBe(false);
    const flushRule = request.stylesheet
      .split("\n")
      .find((rule) => rule.includes("text-indent: 0") && rule.includes(`p.${first.getAttribute("class")}`));
    expect(flushRule, "no rule sets the first paragraph flush").toBeDefined();
    const year = pdfBlocks().find((block) => block.spans[0]?.text.startsWith("1999"))!;
    expect({ dropCap: year.dropCap, indent: year.indent }).toEqual({ dropCap: undefined, indent: undefined });
  });

  it("lets the EPUB break a long address only after its parts, and a word no line holds anywhere", () => {
    const { request } = epubBook();
    const page = request.chapters.find((chapter) => chapter.title === "Addresses")!.xhtml;
    const broken =
      "https:/<wbr/>/<wbr/>example.<wbr/>org/<wbr/>archive/<wbr/>harbour-<wbr/>records/<wbr/>volume-<wbr/>seven/<wbr/>" +
      "index.<wbr/>html?<wbr/>chapter=<wbr/>twelve&amp;<wbr/>page=<wbr/>forty-<wbr/>two";
    expect(page).toContain(`>See ${broken} for more.</p>`);
    // A long word that is no address gets no break of its own.
    expect(page.match(/<wbr\/>/g)).toHaveLength(broken.match(/<wbr\/>/g)!.length);
    expect(request.stylesheet).toMatch(/^body \{ overflow-wrap: break-word; \}$/m);
  });

  it("sets the opening paragraph of a chapter that takes the drop cap flush in the EPUB", () => {
    const { request, page } = epubBook();
    const first = page("Numbers").querySelector(".chapter-body > p")!;
    const flush = request.stylesheet
      .split("\n")
      .some((rule) => rule.includes("text-indent: 0") && rule.includes(`.chapter-body > p.${first.getAttribute("class")}`));
    expect(flush).toBe(true);
  });
});
