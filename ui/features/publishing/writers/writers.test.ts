import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../../i18n";
import { defaultPublishSettings } from "../model/defaultPublishSettings";
import type { PublishSettings } from "../model/PublishSettings";
import { buildDocxEntries } from "./docx/buildDocxEntries";
import { buildEpubRequest } from "./epub/buildEpubRequest";
import { renderMarkdownBook, renderMarkdownGlossary } from "./markdown/renderMarkdown";
import { buildPdfSpec } from "./pdf/buildPdfSpec";
import type { Block } from "./pdf/PdfSpec";
import type { RichTextNode } from "../../rich-text/RichTextDocument";
import { ODD_ID_ENTITY, testBook, testBookSettings } from "./testBook";
import { doc, mention, paragraph, text } from "../../rich-text/testDocuments";
import type { Universe } from "../../universe/model";
import { testChapter } from "../../universe/testUniverse";

const NOW = new Date(2025, 4, 1, 12);

beforeEach(() => LocaleStore.getState().setLocale("en"));
afterEach(() => LocaleStore.getState().setLocale("pt"));

function parseXml(markup: string): Document {
  const parsed = new DOMParser().parseFromString(markup, "application/xml");
  const error = parsed.querySelector("parsererror");
  if (error) throw new Error(`not well-formed: ${error.textContent}\n${markup.slice(0, 400)}`);
  return parsed;
}

function xhtmlPage(fragment: string): Document {
  return parseXml(`<body xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">${fragment}</body>`);
}

describe("EPUB", () => {
  const request = () => buildEpubRequest(testBook(), testBookSettings(), "1.9.0", NOW);

  it("writes well-formed pages without forbidden characters, with valid ids", () => {
    for (const chapter of request().chapters) {
      expect(chapter.xhtml).not.toMatch(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/);
      const page = xhtmlPage(chapter.xhtml);
      for (const element of page.querySelectorAll("[id]")) expect(element.id).toMatch(/^[A-Za-z_][A-Za-z0-9_.-]*$/);
    }
  });

  it("lists the pages with their titles; a blank chapter title reads as untitled", () => {
    expect(request().chapters.map((chapter) => [chapter.title, chapter.inToc, chapter.showTitle])).toEqual([
      ["Title page", false, false],
      ["Copyright page", false, false],
      ["Dawn", true, true],
      ["(untitled)", true, true],
      ["Entity glossary", true, true],
    ]);
  });

  it("writes marks, headings, lists, the rule and the mentions of a chapter", () => {
    const dawn = request().chapters[2];
    const page = xhtmlPage(dawn.xhtml);
    expect(dawn.xhtml).toContain("<strong>bold</strong> <em>slanted</em> <s>struck</s> <code>a*b</code>");
    expect(dawn.xhtml).toContain('Tom &amp; "Jerry" &lt;3 end');
    expect(dawn.xhtml).not.toContain("hidden code");
    // The empty heading is no contents entry; the level-2 heading gets no anchor.
    expect(dawn.subheadings).toEqual([
      { title: "Harbour", anchor: "h-1" },
      { title: "Market", anchor: "h-2" },
    ]);
    expect(page.querySelectorAll("h3:not([id])")).toHaveLength(1);
    expect(page.querySelector("ul ul ul li")?.textContent).toBe("three");
    expect(page.querySelector("p.scene-break")?.textContent).toBe("❧");
    const noteref = page.querySelector('a[*|type="noteref"]')!;
    const aside = page.querySelector('aside[*|type="footnote"]')!;
    expect(noteref.getAttribute("href")).toBe(`#${aside.id}`);
    expect(aside.textContent).toBe("Mira <Tide> — A pilot & guide. (Entity glossary)");
    expect(page.querySelector("span")?.textContent).toBe("(deleted entity)");
    expect(page.querySelector("p.watermark")?.textContent).toBe("Beta Reader");
  });

  it("keeps private fields out of the glossary and sends the metadata", () => {
    const built = request();
    const glossary = built.chapters.at(-1)!.xhtml;
    expect(glossary).toContain("<li><strong>Ship:</strong> Gull</li>");
    expect(glossary).not.toContain("Smuggler");
    expect(built.metadata).toMatchObject({ author: "Ana Lima", license: "CC BY", isbn: "978-0-00--> x", seriesIndex: null });
    expect(built.labels).toEqual({ tableOfContents: "Contents" });
    expect(built.stylesheet).toContain("font-size: 11pt; line-height: 1.6;");
  });

  it("sends the resources in their order as byte arrays, with their pages", () => {
    const settings: PublishSettings = {
      ...testBookSettings(),
      frontMatter: { ...testBookSettings().frontMatter, worldMap: true },
      epub: { ...testBookSettings().epub, includeConnectionMap: true, embedFonts: true },
    };
    const universe = { ...testBook(), worldMap: { dataUrl: "data:image/jpeg;base64,/9j/AA==" } };
    const font = { name: "lora-400.woff", mime: "font/woff", bytes: new Uint8Array([0x77, 0x4f]) };
    const built = buildEpubRequest(universe, settings, "1.9.0", NOW, {
      coverPng: new Uint8Array([137, 80]),
      fonts: [font],
      connectionMapPng: new Uint8Array([137, 80, 78]),
    });
    expect(built.resources.map((resource) => [resource.name, resource.mime, [...resource.bytes]])).toEqual([
      ["worldmap.jpg", "image/jpeg", [0xff, 0xd8, 0xff, 0]],
      ["lora-400.woff", "font/woff", [0x77, 0x4f]],
      ["connectionmap.png", "image/png", [137, 80, 78]],
    ]);
    expect(built.coverPng).toBeInstanceOf(Uint8Array);
    expect(built.chapters.map((chapter) => chapter.title)).toContain("World map (image)");
    expect(built.chapters.at(-1)!.title).toBe("Connection map");
    expect(built.stylesheet.split("\n")[0]).toMatch(/^@font-face \{ font-family: "Lora"; src: url\("lora-400.woff"\)/);
  });
});

describe("the stored world map", () => {
  const payload = "/9j/AA==";
  const universe = () => ({ ...testBook(), worldMap: { dataUrl: `data:image/jpeg;base64,${payload}` } });
  const withPage = (worldMap: boolean): PublishSettings => ({
    ...testBookSettings(),
    frontMatter: { ...testBookSettings().frontMatter, worldMap },
  });

  afterEach(() => vi.restoreAllMocks());

  it.each([
    ["a book without the map page", withPage(false), false, 0],
    ["the glossary alone", withPage(true), true, 0],
    ["a book with the map page", withPage(true), false, 1],
  ])("is decoded only where the book shows it: %s", (_case, settings, onlyGlossary, decodes) => {
    const decode = vi.spyOn(globalThis, "atob");
    const built = buildEpubRequest(universe(), settings, "1.9.0", NOW, { onlyGlossary });
    expect(decode.mock.calls.filter(([text]) => text === payload)).toHaveLength(decodes);
    expect(built.resources.map((resource) => resource.name)).toEqual(decodes > 0 ? ["worldmap.jpg"] : []);
  });
});

describe("EPUB notes and the glossary", () => {
  it("end in a link to the entity's glossary entry while mentions link to the glossary", () => {
    const built = buildEpubRequest(testBook(), testBookSettings(), "1.9.0", NOW);
    const glossaryPosition = built.chapters.findIndex((chapter) => chapter.title === "Entity glossary") + 1;
    const note = xhtmlPage(built.chapters.find((chapter) => chapter.title === "Dawn")!.xhtml).querySelector("aside a")!;
    const [file, anchor] = note.getAttribute("href")!.split("#");
    expect(file).toBe(`chapter_${glossaryPosition}.xhtml`);
    expect(note.textContent).toBe("Entity glossary");
    expect(xhtmlPage(built.chapters[glossaryPosition - 1].xhtml).getElementById(anchor)!.textContent).toBe("Mira <Tide>");
  });

  it("have no link with the setting off or without a glossary page", () => {
    const off = { ...testBookSettings(), mentionsLinkToGlossary: false };
    const noGlossary = { ...testBookSettings(), backMatter: { ...testBookSettings().backMatter, glossary: false } };
    for (const settings of [off, noGlossary]) {
      const dawn = buildEpubRequest(testBook(), settings, "1.9.0", NOW).chapters.find((chapter) => chapter.title === "Dawn")!;
      expect(xhtmlPage(dawn.xhtml).querySelector("aside")!.textContent).toBe("Mira <Tide> — A pilot & guide.");
    }
  });
});

describe("EPUB notes made from a description", () => {
  it("read as the chapter and the glossary do: no space before the punctuation after a mention", () => {
    const book = testBook();
    const [pilot] = book.entities;
    const description = doc(
      paragraph(
        text("Pilot of "),
        mention(ODD_ID_ENTITY, "Cuca do Farol"),
        text(" , mesmo "),
        mention(ODD_ID_ENTITY),
        text(" !"),
      ),
    );
    const universe = { ...book, entities: [{ ...pilot, content: description }] };
    const built = buildEpubRequest(universe, testBookSettings(), "1.9.0", NOW);
    const note = xhtmlPage(built.chapters.find((chapter) => chapter.title === "Dawn")!.xhtml).querySelector("aside p")!;
    expect(note.textContent).toBe("Mira <Tide> — Pilot of Cuca do Farol, mesmo Mira <Tide>! (Entity glossary)");
    expect(xhtmlPage(built.chapters.at(-1)!.xhtml).querySelector(".glossary p:not([class])")!.textContent).toBe(
      "Pilot of Cuca do Farol, mesmo Mira <Tide>!",
    );
  });
});

describe("EPUB without a table of contents", () => {
  it("asks for no contents page and lists only the chapters, whatever the disabled boxes hold", () => {
    const settings: PublishSettings = { ...testBookSettings(), tocDepth: undefined, tocFrontMatter: true, tocBackMatter: true };
    const built = buildEpubRequest(testBook(), settings, "1.9.0", NOW);
    expect(built.contentsPage).toBe(false);
    expect(built.chapters.filter((chapter) => chapter.inToc).map((chapter) => chapter.title)).toEqual(["Dawn", "(untitled)"]);
    expect(buildEpubRequest(testBook(), { ...settings, tocDepth: 1 }, "1.9.0", NOW).contentsPage).toBe(true);
  });
});

describe("EPUB chapter opening", () => {
  const capped = (blocks: RichTextNode[], settings = testBookSettings()) => {
    const book = { ...testBook(), chapters: [testChapter("c1", doc(...blocks), { title: "One" })] };
    const built = buildEpubRequest(book, settings, "1.9.0", NOW);
    const body = xhtmlPage(built.chapters.find((page) => page.title === "One")!.xhtml).querySelector(".chapter-body")!;
    const selector = built.stylesheet.match(/^(.*)::first-(?:letter|line)/m)![1];
    return [...body.querySelectorAll(selector.replace(".chapter-body > ", ":scope > "))].map((p) => p.textContent);
  };

  it.each([
    ["an empty paragraph", paragraph()],
    ["a blank paragraph", paragraph(text("   "))],
    ["a scene break", { type: "horizontalRule" }],
  ])("goes to the first paragraph with text after %s", (_name, before) => {
    expect(capped([before, paragraph(text("Once upon.")), paragraph(text("Then."))])).toEqual(["Once upon."]);
  });

  it.each([
    ["a dash", "— Who goes there?", []],
    ["a quotation mark", "“Who goes there?”", []],
    ["a guillemet after spaces", "  «Quem vem lá?»", []],
    ["a digit", "1914 was the year.", []],
    ["an accented capital", "Érica sailed.", ["Érica sailed."]],
  ])("as a drop cap, is left out for a paragraph opening with %s, as the PDF does", (_name, words, expected) => {
    expect(capped([paragraph(text(words)), paragraph(text("Then."))])).toEqual(expected);
  });

  it("as small capitals, takes a paragraph opening with punctuation too", () => {
    const settings = testBookSettings();
    const smallCaps = { ...settings, typography: { ...settings.typography, chapterOpening: "smallCaps" as const } };
    expect(capped([paragraph(text("— Who goes there?"))], smallCaps)).toEqual(["— Who goes there?"]);
  });
});

describe("PDF", () => {
  const spec = () => buildPdfSpec(testBook(), testBookSettings(), "1.9.0", NOW);
  const plain = (block: Block) => block.spans.map((span) => span.text).join("");

  it("sets chapter titles, headings and the chapter opening", () => {
    const blocks = spec().blocks;
    expect(blocks.filter((block) => block.style === "heading1").map(plain)).toEqual(["Dawn", "(untitled)", "Entity glossary"]);
    expect(
      blocks.filter((block) => block.style.startsWith("heading") && block.style !== "heading1").map((block) => block.style),
    ).toEqual(["heading2", "heading3", "heading2", "heading2", "heading2"]);
    const first = blocks.find((block) => block.style === "body" && plain(block).startsWith("First"))!;
    expect(first).toMatchObject({ dropCap: true });
    expect(first).not.toHaveProperty("indent");
    expect(first.spans.filter((span) => span.bold).map((span) => span.text)).toEqual(["bold"]);
    expect(first.spans.filter((span) => span.italic).map((span) => span.text)).toEqual(["slanted"]);
  });

  it("numbers or bullets each list's items anew at every level, and sets the rule's glyph", () => {
    const blocks = spec().blocks;
    expect(
      blocks.filter((block) => block.style === "listItem").map((block) => [plain(block), block.marker, block.level]),
    ).toEqual([
      ["one", "\u2022", undefined],
      ["two", "\u2022", 1],
      ["three", "\u2022", 2],
      ["first part", "\u2022", undefined],
      ["second part", undefined, undefined],
      ["alpha", "1.", undefined],
      ["beta", "2.", undefined],
      ["Ship: Gull", undefined, undefined],
    ]);
    const rule = blocks.findIndex((block) => block.style === "separator");
    expect(plain(blocks[rule])).toBe("❧");
    expect(blocks[rule + 1]).not.toHaveProperty("indent");
    expect(blocks.map(plain).join(" ")).toContain("Met Mira <Tide>, then (deleted entity).");
  });

  it("sends a hard break as a line feed, where the host breaks the line", () => {
    expect(spec().blocks.map(plain)).toContain("Line one\nline two");
  });

  it("sends letters written with combining marks composed, so the fonts' own accented letters print", () => {
    const chapter = testChapter("decomposed", doc(paragraph(text("O\u0308l, ca\u0303o, q\u0308, A\u030A."))), {
      title: "Cha\u0302",
      order: 2,
    });
    const built = buildPdfSpec({ ...testBook(), chapters: [chapter] }, testBookSettings(), "1.9.0", NOW);
    expect(built.blocks.map(plain)).toEqual(expect.arrayContaining(["Ch\u00E2", "\u00D6l, c\u00E3o, q\u0308, \u00C5."]));
  });

  it("sends the book-wide values", () => {
    expect(spec()).toMatchObject({
      title: "Atlas & <Ecos>",
      family: "serif",
      sizePt: 11,
      lineHeight: 1.6,
      runningHead: "Atlas & <Ecos>",
      pageNumbers: true,
      page: { widthMm: 152.4, heightMm: 228.6 },
    });
  });
});

describe("Markdown", () => {
  const markdown = () => renderMarkdownBook(testBook(), testBookSettings(), "1.9.0", NOW);

  it("escapes universe texts that would become markup or HTML", () => {
    const text = markdown();
    expect(text).toContain("# Atlas & \\<Ecos\\>\n");
    expect(text).toContain("\n\\# not a heading\n");
    expect(text).toContain("\n1\\. not a list\n");
    expect(text).toContain("\n\\- not a bullet, snake\\_case\\_word and \\*stars\\*\n");
    expect(text).toContain('Tom & "Jerry" \\<3 end');
    expect(text).toContain("**bold** *slanted* ~~struck~~ `a*b` words.");
  });

  it("keeps three list levels and a two-paragraph item in their lists", () => {
    expect(markdown()).toContain("- one\n  - two\n    - three\n- first part\n\n  second part\n\n1. alpha\n2. beta");
  });

  it("links mentions to the glossary headings by the ids readers give them", () => {
    const text = markdown();
    expect(text).toContain("Met [Mira \\<Tide\\>](#mira-tide), then (deleted entity).");
    expect(text).toContain("## Mira \\<Tide\\>\n\n*People*\n\nA pilot & guide.\n\n- **Ship:** Gull");
  });

  it("links to the numbered id a reader gives an entry named as a heading before it", () => {
    const book = testBook();
    const [first, ...others] = book.chapters;
    const text = renderMarkdownBook(
      { ...book, chapters: [{ ...first, title: "Mira <Tide>" }, ...others] },
      testBookSettings(),
      "1.9.0",
      NOW,
    );
    expect(text).toContain("](#mira-tide-1)");
    expect(text).not.toContain("](#mira-tide)");
  });

  it("cannot end the identifier comment early and ends in one line feed", () => {
    const text = markdown();
    expect(text.endsWith("<!-- 978-0-00- -> x -->\n")).toBe(true);
    expect(text).not.toMatch(/\n\n$/);
  });

  it("gives the glossary alone under the book's title", () => {
    const settings: PublishSettings = { ...defaultPublishSettings(), backMatter: { glossary: false, aboutAuthor: false } };
    expect(renderMarkdownGlossary(testBook(), settings)).toMatch(/^# Atlas & \\<Ecos\\>\n\n---\n\n# Entity glossary\n\n## Mira/);
  });
});

describe("DOCX", () => {
  const entries = (settings = testBookSettings()) => buildDocxEntries(testBook(), settings, "1.9.0", NOW);
  const documentXml = (settings?: PublishSettings) =>
    entries(settings).find((entry) => entry.name === "word/document.xml")!.content;

  it("writes seven well-formed parts without forbidden characters or raw line feeds in texts", () => {
    const parts = entries();
    expect(parts.map((entry) => entry.name)).toEqual([
      "[Content_Types].xml",
      "_rels/.rels",
      "word/_rels/document.xml.rels",
      "word/styles.xml",
      "word/numbering.xml",
      "word/document.xml",
      "docProps/core.xml",
    ]);
    for (const part of parts) {
      parseXml(part.content);
      expect(part.content).not.toMatch(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/);
    }
    for (const text of parseXml(documentXml()).getElementsByTagName("w:t")) expect(text.textContent).not.toContain("\n");
  });

  it("puts style children in the schema's order", () => {
    const styles = parseXml(entries()[3].content);
    const heading = [...styles.getElementsByTagName("w:style")].find((style) => style.getAttribute("w:styleId") === "Heading1")!;
    const names = (parent: string) => [...heading.getElementsByTagName(parent)[0].children].map((child) => child.tagName);
    expect(names("w:pPr")).toEqual(["w:spacing", "w:ind", "w:outlineLvl"]);
    expect(names("w:rPr")).toEqual(["w:b", "w:sz"]);
  });

  it("sets the book's typography: font, size and line height by default, the first-line indent on body paragraphs only", () => {
    const typography = { ...testBookSettings().typography, font: "Georgia", sizePt: 12, lineHeight: 1.5 };
    const styles = parseXml(entries({ ...testBookSettings(), typography })[3].content);
    const attributes = (element: Element | undefined) =>
      Object.fromEntries([...(element?.attributes ?? [])].map((attribute) => [attribute.name, attribute.value]));
    const defaults = styles.getElementsByTagName("w:docDefaults")[0];
    expect(attributes(defaults.getElementsByTagName("w:rFonts")[0])).toMatchObject({
      "w:ascii": "Georgia",
      "w:hAnsi": "Georgia",
    });
    expect(attributes(defaults.getElementsByTagName("w:sz")[0])).toEqual({ "w:val": "24" });
    expect(attributes(defaults.getElementsByTagName("w:spacing")[0])).toMatchObject({ "w:line": "360", "w:lineRule": "auto" });
    expect(attributes(defaults.getElementsByTagName("w:ind")[0])).toEqual({ "w:firstLine": "288" });
    const style = (id: string) =>
      [...styles.getElementsByTagName("w:style")].find((found) => found.getAttribute("w:styleId") === id)!;
    const sizes = ["Title", "Subtitle", "Heading1", "Heading2", "Heading3", "Quote", "ListParagraph"].map((id) => [
      id,
      style(id).getElementsByTagName("w:sz")[0].getAttribute("w:val"),
      style(id).getElementsByTagName("w:ind")[0].getAttribute("w:firstLine") ?? "numbering's",
    ]);
    expect(sizes).toEqual([
      ["Title", "50", "0"],
      ["Subtitle", "30", "0"],
      ["Heading1", "41", "0"],
      ["Heading2", "30", "0"],
      ["Heading3", "26", "0"],
      ["Quote", "23", "0"],
      ["ListParagraph", "24", "numbering's"],
    ]);
    const centred = [...parseXml(documentXml()).getElementsByTagName("w:p")].filter(
      (paragraph) => paragraph.getElementsByTagName("w:jc").length > 0,
    );
    expect(centred.length).toBeGreaterThan(0);
    for (const paragraph of centred) expect(paragraph.getElementsByTagName("w:ind")[0]?.getAttribute("w:firstLine")).toBe("0");
  });

  it("names the book's title, author and language in the package's core properties", () => {
    const parts = entries();
    const core = parseXml(parts.find((entry) => entry.name === "docProps/core.xml")!.content);
    const value = (name: string) => core.getElementsByTagNameNS("http://purl.org/dc/elements/1.1/", name)[0]?.textContent;
    expect([value("title"), value("creator"), value("language")]).toEqual(["Atlas & <Ecos>", "Ana Lima", "en"]);
    expect(parts[1].content).toContain(
      'Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"',
    );
    expect(parts[0].content).toContain(
      '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>',
    );
    const unnamed = { ...testBook(), metadata: {} };
    const bare = buildDocxEntries(unnamed, testBookSettings(), "1.9.0", NOW).find(
      (entry) => entry.name === "docProps/core.xml",
    )!.content;
    expect(bare).not.toMatch(/dc:creator|dc:language/);
  });

  it("opens with content, never with a page break", () => {
    const settings = { ...testBookSettings(), frontMatter: { ...testBookSettings().frontMatter, titlePage: false } };
    const body = parseXml(documentXml(settings)).getElementsByTagName("w:body")[0];
    expect(body.firstElementChild!.getElementsByTagName("w:br")).toHaveLength(0);
    expect(body.firstElementChild!.textContent).toMatch(/^© 2025 Ana Lima/);
  });

  it("turns line feeds inside a text into breaks", () => {
    const settings = {
      ...testBookSettings(),
      frontMatter: { ...testBookSettings().frontMatter, rightsPageText: "Line A\nLine B\n\nNext" },
    };
    const xml = documentXml(settings);
    expect(xml).toContain('<w:t xml:space="preserve">Line A</w:t><w:br/><w:t xml:space="preserve">Line B</w:t>');
    expect(xml).toContain('<w:t xml:space="preserve">Next</w:t>');
  });

  it("writes the book's texts with their marks and parts nested list items", () => {
    const xml = documentXml();
    expect(xml).toContain('<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">bold</w:t></w:r>');
    expect(xml).toContain("Tom &amp; &quot;Jerry&quot; &lt;3 end");
    const paragraphs = [...parseXml(xml).getElementsByTagName("w:p")].map((paragraph) => paragraph.textContent);
    expect(paragraphs).toContain("(untitled)");
    expect(paragraphs).toContain("Met Mira <Tide>, then (deleted entity).");
    expect(xml).not.toContain("Smuggler");
  });

  it("numbers list items with numbering definitions, one for every list, nested ones a level deeper", () => {
    const parts = entries();
    const listed = [...parseXml(documentXml()).getElementsByTagName("w:p")]
      .filter((paragraph) => paragraph.getElementsByTagName("w:pStyle")[0]?.getAttribute("w:val") === "ListParagraph")
      .map((paragraph) => {
        const numbered = paragraph.getElementsByTagName("w:numPr")[0];
        const value = (name: string) => numbered?.getElementsByTagName(name)[0].getAttribute("w:val");
        return [paragraph.textContent, value("w:numId"), value("w:ilvl")];
      });
    expect(listed).toEqual([
      ["one", "1", "0"],
      ["two", "2", "1"],
      ["three", "3", "2"],
      ["first part", "1", "0"],
      ["second part", undefined, undefined],
      ["alpha", "4", "0"],
      ["beta", "4", "0"],
      ["Ship: Gull", undefined, undefined],
    ]);
    const numbering = parseXml(parts.find((entry) => entry.name === "word/numbering.xml")!.content);
    const formats = [...numbering.getElementsByTagName("w:abstractNum")].map((definition) => {
      const level = definition.getElementsByTagName("w:lvl")[0];
      return [definition.getAttribute("w:abstractNumId"), level.getElementsByTagName("w:numFmt")[0].getAttribute("w:val")];
    });
    expect(formats).toEqual([
      ["1", "bullet"],
      ["2", "bullet"],
      ["3", "bullet"],
      ["4", "decimal"],
    ]);
    expect([...numbering.getElementsByTagName("w:num")].map((num) => num.getAttribute("w:numId"))).toEqual(["1", "2", "3", "4"]);
    expect(parts[2].content).toContain(
      'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"',
    );
    expect(parts[0].content).toContain('<Override PartName="/word/numbering.xml"');
  });
});

describe("every format", () => {
  // A hand-edited document: half a surrogate pair and control characters in titles, headings, names and metadata.
  const oddBook = () => {
    const book = testBook();
    const chapter = testChapter(
      "odd",
      doc(
        { type: "heading", attrs: { level: 1 }, content: [text("Har\uDC00bour")] },
        paragraph(text("nul\u0000 here \uD83D del\u007F nel\u0085 csi\u009B")),
      ),
      { title: "Da\uD800wn", order: 2 },
    );
    return {
      ...book,
      chapters: [...book.chapters, chapter],
      metadata: { ...book.metadata, keywords: ["sea\uDC00"], author: "Ana\u0001" },
    };
  };
  const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
  const DROPPED = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u009F\uFFFE\uFFFF]/;

  const allTexts = (value: unknown): string[] =>
    typeof value === "string"
      ? [value]
      : value !== null && typeof value === "object" && !ArrayBuffer.isView(value)
        ? Object.values(value).flatMap(allTexts)
        : [];

  it.each([
    ["EPUB", () => buildEpubRequest(oddBook(), testBookSettings(), "1.9.0", NOW)],
    ["PDF", () => buildPdfSpec(oddBook(), testBookSettings(), "1.9.0", NOW)],
    ["DOCX", () => buildDocxEntries(oddBook(), testBookSettings(), "1.9.0", NOW)],
    ["Markdown", () => renderMarkdownBook(oddBook(), testBookSettings(), "1.9.0", NOW)],
  ])("%s hands on lone surrogates as U+FFFD and no control character", (_format, written) => {
    const texts = allTexts(written());
    for (const piece of texts) {
      expect(piece).not.toMatch(LONE_SURROGATE);
      expect(piece).not.toMatch(DROPPED);
    }
    expect(texts.join("\n")).toContain("Da\uFFFDwn");
    expect(texts.join("\n")).toContain("Har\uFFFDbour");
  });

  it("sends the EPUB's chapter titles and sub-headings well-formed", () => {
    const settings = testBookSettings();
    const chapter = buildEpubRequest(oddBook(), settings, "1.9.0", NOW).chapters.find((page) => page.xhtml.includes("nul here"))!;
    expect(chapter.title).toBe("Da\uFFFDwn");
    expect(chapter.subheadings).toEqual([{ title: "Har\uFFFDbour", anchor: "h-1" }]);
  });
});

describe("a hand-edited document with wrongly typed records", () => {
  const oddlyTyped = (): Universe => {
    const book = testBook();
    const [entity] = book.entities;
    return {
      ...book,
      metadata: { ...book.metadata, author: 5, contributors: "Rui", keywords: "sea", subtitle: null } as never,
      entities: [
        {
          ...entity,
          aliases: null,
          customFields: [
            { label: "Age", value: 5 },
            { label: 7, value: "sete" },
            { label: "Flag", value: true },
            { label: "Ship", value: "Gull" },
          ],
        } as never,
      ],
      chapters: book.chapters.map((chapter, index) => (index === 1 ? ({ ...chapter, title: null } as never) : chapter)),
    };
  };

  // The book's text with the markup taken out, so that one expectation reads every format.
  const withoutTags = (markup: string) => markup.replace(/<[^>]*>/g, "");
  it.each([
    [
      "EPUB",
      () =>
        withoutTags(
          buildEpubRequest(oddlyTyped(), testBookSettings(), "1.9.0", NOW)
            .chapters.map((page) => page.title + page.xhtml)
            .join(""),
        ),
    ],
    [
      "PDF",
      () =>
        buildPdfSpec(oddlyTyped(), testBookSettings(), "1.9.0", NOW)
          .blocks.map((block) => block.spans.map((span) => span.text).join(""))
          .join("\n"),
    ],
    [
      "DOCX",
      () =>
        withoutTags(
          buildDocxEntries(oddlyTyped(), testBookSettings(), "1.9.0", NOW).find((entry) => entry.name === "word/document.xml")!
            .content,
        ),
    ],
    ["Markdown", () => renderMarkdownBook(oddlyTyped(), testBookSettings(), "1.9.0", NOW).replaceAll("**", "")],
  ])("%s reads a wrong type as absent, and a number as its text", (_format, written) => {
    const book = written();
    expect(book).toContain("(untitled)");
    expect(book).toContain("Gull");
    expect(book).not.toMatch(/Rui|Flag/);
    expect(book).toContain("Age: 5");
    expect(book).toContain("7: sete");
  });

  it("sends the EPUB metadata without the wrongly typed values", () => {
    expect(buildEpubRequest(oddlyTyped(), testBookSettings(), "1.9.0", NOW).metadata).toMatchObject({
      author: null,
      subtitle: null,
      keywords: [],
      contributors: [],
    });
  });

  it.each(["data:image/jpeg;base64", "data:,", "data:image/jpeg;base64,@@not base64@@", 7])(
    "leaves out the world map of the data URL %j",
    (dataUrl) => {
      const settings = { ...testBookSettings(), frontMatter: { ...testBookSettings().frontMatter, worldMap: true } };
      const built = buildEpubRequest({ ...testBook(), worldMap: { dataUrl } as never }, settings, "1.9.0", NOW);
      expect(built.resources).toEqual([]);
      expect(built.chapters.map((chapter) => chapter.title)).not.toContain("World map (image)");
    },
  );
});

describe("an entry without a name", () => {
  it("is mentioned, noted and listed by the untitled text, never by an empty link", () => {
    const book = testBook();
    const universe = { ...book, entities: book.entities.map((entity) => ({ ...entity, name: "  " })) };
    const built = buildEpubRequest(universe, testBookSettings(), "1.9.0", NOW);
    const page = xhtmlPage(built.chapters.find((chapter) => chapter.title === "Dawn")!.xhtml);
    expect(page.querySelector('a[*|type="noteref"]')!.textContent).toBe("(untitled)");
    expect(page.querySelector('aside[*|type="footnote"] strong')!.textContent).toBe("(untitled)");
    expect(xhtmlPage(built.chapters.at(-1)!.xhtml).querySelector("h2")!.textContent).toBe("(untitled)");
    expect(renderMarkdownBook(universe, testBookSettings(), "1.9.0", NOW)).toContain("Met [(untitled)](#untitled-1)");
  });
});
