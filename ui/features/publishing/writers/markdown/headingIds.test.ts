import { describe, expect, it } from "vitest";
import { HeadingIds } from "./headingIds";

describe("HeadingIds", () => {
  it.each([
    [["Mira \\<Tide\\>"], ["mira-tide"]],
    [
      ["Mira", "Mira", "Mira-1", "Mira"],
      ["mira", "mira-1", "mira-1-1", "mira-2"],
    ],
    [
      ["Olá, Mundo!", "snake\\_case"],
      ["olá-mundo", "snake_case"],
    ],
  ])("numbers taken ids as readers do: %j", (texts, ids) => {
    const headings = new HeadingIds();
    expect(texts.map((text) => headings.next(text))).toEqual(ids);
  });

  it("reads the headings of Markdown in order, in quotes and list items too, without link targets", () => {
    const markdown = "# Porto\n\ntext # not a heading\n\n> ## Porto\n\n- ## [Mira](#mira) e Porto\n\n\\# escaped";
    expect(new HeadingIds().ofMarkdown(markdown)).toEqual(["porto", "porto-1", "mira-e-porto"]);
  });

  it.each([
    ["a\r## Return\r\nb\u2028### Separator\u2029# Paragraph", ["return", "separator", "paragraph"]],
    ["-\n\n  \n## Below blank lines\n1. 2. ## Numbered", ["below-blank-lines", "numbered"]],
    ["####### seven\n#no space\n##\tTab\n# \n# ", ["tab", ""]],
    ["x ## y\n> > - # Deep\n#### ## Twice # closed ##", ["deep", "-twice--closed-"]],
    ["text\u00A0# after a no-break space\n\u00A0# at a no-break space", ["at-a-no-break-space"]],
  ])("finds the heading lines of %j after every kind of line end and opening", (markdown, ids) => {
    expect(new HeadingIds().ofMarkdown(markdown)).toEqual(ids);
  });
});
