// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { RichTextNode } from "../../../rich-text/RichTextDocument";
import { doc, mention, paragraph, text } from "../../../rich-text/testDocuments";
import { testEntity } from "../../../universe/testUniverse";
import type { BookBlock, BookRun } from "./BookBlock";
import { bookBlocks, type MentionedEntities } from "./bookBlocks";

const entities: MentionedEntities = {
  entitiesById: new Map([["a", testEntity("a", "Ana")]]),
  removedEntity: "(removed)",
};

// The paragraph sits inside a list item, so the rules must reach every depth.
const nested = (...children: RichTextNode[]) =>
  doc({ type: "bulletList", content: [{ type: "listItem", content: [paragraph(...children)] }] });

function itemRuns(document: RichTextNode): readonly BookRun[] {
  const [list] = bookBlocks(document, entities);
  if (list.kind !== "list" || list.items[0][0].kind !== "paragraph") throw new Error("no list item paragraph");
  return list.items[0][0].runs;
}

const shown = (runs: readonly BookRun[]) => runs.map((run) => (run.kind === "lineEnd" ? "\n" : run.text));

describe("the blocks of a rich text", () => {
  it.each<[string, RichTextNode[], string[]]>([
    ["space before a comma after a mention", [mention("a"), text(" , e")], ["Ana", ", e"]],
    ["no-break space before a guillemet", [mention("a"), text("\u00a0»")], ["Ana", "»"]],
    ["several spaces before an ellipsis", [mention("a"), text(" \t…")], ["Ana", "…"]],
    ["space before a letter stays", [mention("a"), text(" e")], ["Ana", " e"]],
    ["text after another text run stays", [text("a"), text(" ,")], ["a", " ,"]],
    ["a first child is never trimmed", [text(" ,"), mention("a")], [" ,", "Ana"]],
    ["a line end after a mention keeps the space after it", [mention("a"), text("\n , e")], ["Ana", "\n", " , e"]],
    ["a label, cleaned, before the entity's name", [mention("a", "A\u0007na"), mention("a", "\u0007")], ["A na", "Ana"]],
    ["the removed-entity text for a mention of nothing", [mention("gone")], ["(removed)"]],
    [
      "line ends inside a text as hard breaks, each line keeping its marks",
      [text("one\u2028two\r\n\nthree", "bold")],
      ["one", "\n", "two", "\n", "\n", "three"],
    ],
    ["no closing hard breaks or blank texts", [text("end"), { type: "hardBreak" }, text(" \u0007 ")], ["end"]],
  ])("%s", (_name, input, expected) => {
    expect(shown(itemRuns(nested(...input)))).toEqual(expected);
  });

  it("keeps the marks a book prints, in their order, on every line of a text", () => {
    const marked: RichTextNode = {
      type: "text",
      text: "a\nb",
      marks: [{ type: "italic" }, { type: "underline" }, { type: "bold" }],
    };
    const runs = itemRuns(nested(marked));
    expect(runs.filter((run) => run.kind === "text").map((run) => run.marks)).toEqual([
      ["italic", "bold"],
      ["italic", "bold"],
    ]);
  });

  it("leaves code blocks and loose inline nodes out and gives an unknown node's blocks as they are", () => {
    const code: RichTextNode = { type: "codeBlock", content: [text("let x")] };
    const blocks = bookBlocks(
      doc(
        code,
        { type: "hardBreak" },
        { type: "details", content: [paragraph(text("inside")), code] },
        { type: "blockquote", content: [code, paragraph(text("quoted"))] },
        { type: "orderedList", attrs: { start: 4.5 }, content: [{ type: "listItem", content: [code] }] },
      ),
      entities,
    );
    const words = (runs: string) => ({ kind: "paragraph", runs: [{ kind: "text", text: runs, marks: [] }] });
    expect(blocks).toEqual<BookBlock[]>([
      words("inside") as BookBlock,
      { kind: "quote", blocks: [words("quoted") as BookBlock] },
      { kind: "list", ordered: true, start: 1, items: [[]] },
    ]);
  });
});
