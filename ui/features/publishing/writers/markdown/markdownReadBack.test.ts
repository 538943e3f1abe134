import { spawnSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../../../i18n";
import type { RichTextNode } from "../../../rich-text/RichTextDocument";
import { doc, paragraph, text } from "../../../rich-text/testDocuments";
import { testChapter, testUniverse } from "../../../universe/testUniverse";
import { defaultPublishSettings } from "../../model/defaultPublishSettings";
import type { PublishSettings, SceneSeparatorKey } from "../../model/PublishSettings";
import { renderMarkdownBook } from "./renderMarkdown";

// The Markdown is read back as GitHub-flavoured Markdown readers read it: pandoc renders it to HTML.

// Under CI the test script has installed pandoc: there its absence fails the suite instead of skipping it.
const underCi = !["", "0", "false"].includes(process.env.CI ?? "");
const readerRuns = underCi || spawnSync("pandoc", ["--version"]).status === 0;

function markdownOf(
  blocks: RichTextNode[],
  sceneSeparator: SceneSeparatorKey = "fleuron",
  change: Partial<PublishSettings> = {},
): string {
  const universe = testUniverse({ chapters: [testChapter("c1", doc(...blocks), { title: "Dawn" })] });
  const defaults = defaultPublishSettings();
  const settings = { ...defaults, typography: { ...defaults.typography, sceneSeparator }, ...change };
  return renderMarkdownBook(universe, settings, "1.9.0", new Date(2025, 4, 1));
}

const hardBreak: RichTextNode = { type: "hardBreak" };

function html(markdown: string): string {
  const rendered = spawnSync("pandoc", ["-f", "gfm", "-t", "html"], { input: markdown, encoding: "utf8" });
  if (rendered.error) throw new Error(`pandoc did not run: ${rendered.error.message}`);
  if (rendered.status !== 0) throw new Error(rendered.stderr);
  return rendered.stdout.replace(/\s+/g, " ");
}

beforeEach(() => LocaleStore.getState().setLocale("en"));
afterEach(() => LocaleStore.getState().setLocale("pt"));

describe.skipIf(!readerRuns)("Markdown read back by a GitHub-flavoured reader", () => {
  it.each([
    ["bold with a space at its end", [text("bold ", "bold"), text("world")], "<strong>bold</strong> world"],
    ["italic with a space at its start", [text("say"), text(" slanted", "italic")], "say <em>slanted</em>"],
    [
      "bold italic with spaces at both ends",
      [text("a"), text(" both ", "bold", "italic"), text("b")],
      "a <em><strong>both</strong></em> b",
    ],
    ["strike-through with a space at its end", [text("gone ", "strike"), text("now")], "<del>gone</del> now"],
    ["code with a space at its end", [text("run ", "code"), text("it")], "<code>run</code> it"],
    ["a marked space alone", [text("a"), text(" ", "bold"), text("b")], "<p>a b</p>"],
  ])("emphasis: %s", (_name, runs, expected) => {
    expect(html(markdownOf([paragraph(...runs)]))).toContain(expected);
  });

  it("keeps e-mail and web addresses whole, and their links", () => {
    const rendered = html(
      markdownOf([paragraph(text("Write to ana_lima@example.com or see https://example.com/meu_livro, then stop."))]),
    );
    expect(rendered).toContain('<a href="mailto:ana_lima@example.com">ana_lima@example.com</a>');
    expect(rendered).toContain('<a href="https://example.com/meu_livro">https://example.com/meu_livro</a>, then stop.');
  });

  it.each([
    [
      "an address holding what reads as a tag",
      "See https://example.org/ação?q=1&x=<y>#frag now.",
      '<a href="https://example.org/ação?q=1&amp;x=%3Cy%3E#frag">https://example.org/ação?q=1&amp;x=&lt;y&gt;#frag</a> now.',
    ],
    [
      "an address without a scheme holding underscores",
      "See www.site_a.org/b_c now.",
      '<a href="http://www.site_a.org/b_c">www.site_a.org/b_c</a> now.',
    ],
    [
      "an address holding another address",
      "See https://a.org/?to=http://b.org/x_y&by=ana@c.org now.",
      '<a href="https://a.org/?to=http://b.org/x_y&amp;by=ana@c.org">https://a.org/?to=http://b.org/x_y&amp;by=ana@c.org</a> now.',
    ],
    [
      "an address between typed underscores",
      "See _www.site.org/a_b_ now.",
      'See _<a href="http://www.site.org/a_b">www.site.org/a_b</a>_ now.',
    ],
    ["a file name that is no address", "Open file_name.py and *x* now.", "<p>Open file_name.py and *x* now.</p>"],
  ])("shows and links %s whole", (_name, typed, expected) => {
    const rendered = html(markdownOf([paragraph(text(typed))]));
    expect(rendered).toContain(expected);
    expect(rendered.match(/<a /g)?.length ?? 0).toBe(expected.includes("<a ") ? 1 : 0);
  });

  it.each<[string, RichTextNode[], string]>([
    ["one hard break", [paragraph(text("Line one"), hardBreak, text("line two"))], "<p>Line one<br /> line two</p>"],
    [
      "two hard breaks in a row",
      [paragraph(text("Verse"), hardBreak, hardBreak, text("after"))],
      "<p>Verse<br /> <br /> after</p>",
    ],
    ["a hard break opening a paragraph", [paragraph(hardBreak, text("late"))], "<p><br /> late</p>"],
    ["a hard break ending a paragraph", [paragraph(text("C:\\"), hardBreak), paragraph(text("Next"))], "<p>C:\\</p> <p>Next</p>"],
    [
      "a hard break in a heading",
      [{ type: "heading", attrs: { level: 3 }, content: [text("Top"), hardBreak, text("line")] }],
      ">Top line</h2>",
    ],
    [
      "hard breaks in a list item",
      [{ type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("a"), hardBreak, hardBreak, text("b"))] }] }],
      "<li>a<br /> <br /> b</li>",
    ],
  ])("keeps %s", (_name, blocks, expected) => {
    expect(html(markdownOf(blocks))).toContain(expected);
  });

  it("breaks the lines of the dedication and the other page texts where they were written", () => {
    const frontMatter = {
      ...defaultPublishSettings().frontMatter,
      dedication: true,
      dedicationText: "For Ana,\n and Rui\n\nwith love",
      rightsPageText: "Mine\nand yours",
    };
    const backMatter = {
      ...defaultPublishSettings().backMatter,
      aboutAuthor: true,
      aboutAuthorText: "Born at sea,\nraised ashore.",
    };
    const rendered = html(markdownOf([paragraph(text("Words."))], "fleuron", { frontMatter, backMatter }));
    expect(rendered).toContain("<p><em>For Ana,</em><br /> <em>and Rui</em></p> <p><em>with love</em></p>");
    expect(rendered).toContain("<p>Mine<br /> and yours</p>");
    expect(rendered).toContain("<p>Born at sea,<br /> raised ashore.</p>");
  });

  it("makes no code block of paragraphs opening with a tab or four spaces", () => {
    const rendered = html(markdownOf([paragraph(text("\tTabbed first.")), paragraph(text("    Spaced second."))]));
    expect(rendered).not.toContain("<pre");
    expect(rendered).toContain("<p>Tabbed first.</p> <p>Spaced second.</p>");
  });

  it("makes no strike-through of typed tildes and no table of typed bars", () => {
    const rendered = html(
      markdownOf([paragraph(text("A ~~x~~ here.")), paragraph(text("| a | b |")), paragraph(text("|---|---|"))]),
    );
    expect(rendered).toContain("<p>A ~~x~~ here.</p>");
    expect(rendered).toContain("<p>| a | b |</p>");
    expect(rendered).not.toMatch(/<del|<table/);
  });

  it.each([
    ["asterisks", "<p>Before.</p> <hr /> <p>After.</p>"],
    ["fleuron", "<p>Before.</p> <p>❧</p> <p>After.</p>"],
  ] as const)("writes the %s scene separator as it reads", (separator, expected) => {
    expect(
      html(markdownOf([paragraph(text("Before.")), { type: "horizontalRule" }, paragraph(text("After."))], separator)),
    ).toContain(expected);
  });
});

describe("Markdown text", () => {
  it("holds no control character but tab and line feed, and ends a line where a line end was", () => {
    const markdown = markdownOf([paragraph(text("nul\u0000 bell\u0007 return\r\nnext\ttab"))]);
    expect(markdown).not.toMatch(/[\u0000-\u0008\u000B-\u001F]/);
    expect(markdown).toContain("nul bell return\\\nnext\ttab");
  });

  it.each([
    ["a hard break", [text("first"), hardBreak, text("   - indented")], "first\\\n\\- indented\n"],
    ["a line separator", [text("a\u2028  # b")], "a\\\n\\# b\n"],
    ["a paragraph separator", [text("a\u2029 + b")], "a\u2029\\+ b\n"],
    ["a carriage return", [text("a\r\t1. b")], "a\\\n1\\. b\n"],
  ])("starts the lines after %s at their text, escaping what would make a block", (_name, runs, expected) => {
    expect(markdownOf([paragraph(...runs)])).toContain(`# Dawn\n\n${expected}`);
  });

  it.each([
    ["a chapter without text", [], "# Dawn\n\n*Beta \\*Reader\\**\n"],
    ["a chapter with text", [paragraph(text("Words."))], "# Dawn\n\nWords.\n\n*Beta \\*Reader\\**\n"],
  ])("closes %s with the watermark, escaped", (_name, blocks, expected) => {
    const epub = { ...defaultPublishSettings().epub, watermark: " Beta *Reader* " };
    expect(markdownOf(blocks, "fleuron", { epub })).toContain(expected);
  });

  it("leaves out paragraphs of white space of every kind", () => {
    const blank = ["\t\u00A0", "\u3000\u2028", "\uFEFF"].map((space) => paragraph(text(space)));
    expect(markdownOf([blank[0], paragraph(text("Words.")), ...blank.slice(1)])).toContain("# Dawn\n\nWords.\n");
  });
});
