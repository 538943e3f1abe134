import { describe, expect, it } from "vitest";
import { testBook, testBookSettings } from "../testBook";
import { renderMarkdownBook } from "./renderMarkdown";

const NOW = new Date(2025, 4, 1, 12);

// The whole text, byte for byte: a faster writer must write the same file. The second book names its first
// chapter as the glossary entry, so the glossary's links take the numbered ids and the text is written twice.
describe("the Markdown book's text", () => {
  it.each([
    ["the test book", "testBook.md", testBook],
    [
      "a chapter named as an entry",
      "chapterNamedAsEntry.md",
      () => {
        const book = testBook();
        const [first, ...others] = book.chapters;
        return { ...book, chapters: [{ ...first, title: "Mira <Tide>" }, ...others] };
      },
    ],
  ])("is what it was for %s", async (_name, file, universe) => {
    await expect(renderMarkdownBook(universe(), testBookSettings(), "1.9.0", NOW)).toMatchFileSnapshot(`markdownBooks/${file}`);
  });
});
