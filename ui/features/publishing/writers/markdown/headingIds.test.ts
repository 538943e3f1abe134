import { describe, expect, it } from "vitest";
import { HeadingIds } from "./headingIds";

describe("HeadingIds", () => {
  it.each([
    [["Mira \\<Tide\\>"], ["mira-tide"]],
    [["Mira", "Mira", "Mira-1", "Mira"], ["mira", "mira-1", "mira-1-1", "mira-2"]],
    [["Olá, Mundo!", "snake\\_case"], ["olá-mundo", "snake_case"]],
  ])("numbers taken ids as readers do: %j", (texts, ids) => {
    const headings = new HeadingIds();
    expect(texts.map((text) => headings.next(text))).toEqual(ids);
  });

  it("reads the headings of Markdown in order, in quotes and list items too, without link targets", () => {
    const markdown = "# Porto\n\ntext # not a heading\n\n> ## Porto\n\n- ## [Mira](#mira) e Porto\n\n\\# escaped";
    expect(new HeadingIds().ofMarkdown(markdown)).toEqual(["porto", "porto-1", "mira-e-porto"]);
  });
});
