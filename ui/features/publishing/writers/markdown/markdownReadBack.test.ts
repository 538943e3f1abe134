import { spawnSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../../../i18n";
import type { RichTextNode } from "../../../rich-text/RichTextDocument";
import { doc, paragraph, text } from "../../../rich-text/testDocuments";
import { testChapter, testUniverse } from "../../../universe/testUniverse";
import { defaultPublishSettings } from "../../model/defaultPublishSettings";
import type { SceneSeparatorKey } from "../../model/PublishSettings";
import { renderMarkdownBook } from "./renderMarkdown";

// The Markdown is read back as GitHub-flavoured Markdown readers read it: pandoc renders it to HTML.

// Under CI the test script has installed pandoc: there its absence fails the suite instead of skipping it.
const underCi = !["", "0", "false"].includes(process.env.CI ?? "");
const readerRuns = underCi || spawnSync("pandoc", ["--version"]).status === 0;

function markdownOf(blocks: RichTextNode[], sceneSeparator: SceneSeparatorKey = "fleuron"): string {
  const universe = testUniverse({ chapters: [testChapter("c1", doc(...blocks), { title: "Dawn" })] });
  const defaults = defaultPublishSettings();
  const settings = { ...defaults, typography: { ...defaults.typography, sceneSeparator } };
  return renderMarkdownBook(universe, settings, "1.9.0", new Date(2025, 4, 1));
}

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
    ["bold italic with spaces at both ends", [text("a"), text(" both ", "bold", "italic"), text("b")], "a <em><strong>both</strong></em> b"],
    ["strike-through with a space at its end", [text("gone ", "strike"), text("now")], "<del>gone</del> now"],
    ["code with a space at its end", [text("run ", "code"), text("it")], "<code>run</code> it"],
    ["a marked space alone", [text("a"), text(" ", "bold"), text("b")], "<p>a b</p>"],
  ])("emphasis: %s", (_name, runs, expected) => {
    expect(html(markdownOf([paragraph(...runs)]))).toContain(expected);
  });

  it("keeps e-mail and web addresses whole, and their links", () => {
    const rendered = html(markdownOf([paragraph(text("Write to ana_lima@example.com or see https://example.com/meu_livro, then stop."))]));
    expect(rendered).toContain('<a href="mailto:ana_lima@example.com">ana_lima@example.com</a>');
    expect(rendered).toContain('<a href="https://example.com/meu_livro">https://example.com/meu_livro</a>, then stop.');
  });

  it("makes no code block of paragraphs opening with a tab or four spaces", () => {
    const rendered = html(markdownOf([paragraph(text("\tTabbed first.")), paragraph(text("    Spaced second."))]));
    expect(rendered).not.toContain("<pre");
    expect(rendered).toContain("<p>Tabbed first.</p> <p>Spaced second.</p>");
  });

  it("makes no strike-through of typed tildes and no table of typed bars", () => {
    const rendered = html(markdownOf([paragraph(text("A ~~x~~ here.")), paragraph(text("| a | b |")), paragraph(text("|---|---|"))]));
    expect(rendered).toContain("<p>A ~~x~~ here.</p>");
    expect(rendered).toContain("<p>| a | b |</p>");
    expect(rendered).not.toMatch(/<del|<table/);
  });

  it.each([
    ["asterisks", "<p>Before.</p> <hr /> <p>After.</p>"],
    ["fleuron", "<p>Before.</p> <p>❧</p> <p>After.</p>"],
  ] as const)("writes the %s scene separator as it reads", (separator, expected) => {
    expect(html(markdownOf([paragraph(text("Before.")), { type: "horizontalRule" }, paragraph(text("After."))], separator))).toContain(expected);
  });
});

describe("Markdown text", () => {
  it("holds no control character but tab and line feed", () => {
    const markdown = markdownOf([paragraph(text("nul\u0000 bell\u0007 return\r\nnext\ttab"))]);
    expect(markdown).not.toMatch(/[\u0000-\u0008\u000B-\u001F]/);
    expect(markdown).toContain("nul bell return\nnext\ttab");
  });
});
