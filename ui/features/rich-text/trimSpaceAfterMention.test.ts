// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { RichTextNode } from "./RichTextDocument";
import { doc, mention, paragraph, text } from "./testDocuments";
import { trimSpaceAfterMention } from "./trimSpaceAfterMention";

// The paragraph sits three levels down, inside a list item, so the rebuild must reach every depth.
const nested = (...children: RichTextNode[]) =>
  doc({ type: "bulletList", content: [{ type: "listItem", content: [paragraph(...children)] }] });
const children = (tree: RichTextNode) => tree.content![0].content![0].content![0].content!;

describe("trimSpaceAfterMention", () => {
  it.each<[string, RichTextNode[], string[]]>([
    ["space before a comma after a mention", [mention("a"), text(" , e")], ["", ", e"]],
    ["no-break space before a guillemet", [mention("a"), text("\u00a0»")], ["", "»"]],
    ["several spaces before an ellipsis", [mention("a"), text(" \t…")], ["", "…"]],
    ["space before a letter stays", [mention("a"), text(" e")], ["", " e"]],
    ["whitespace-only text stays", [mention("a"), text("   ")], ["", "   "]],
    ["text after another text run stays", [text("a"), text(" ,")], ["a", " ,"]],
    ["a first child is never trimmed", [text(" ,"), mention("a")], [" ,", ""]],
  ])("%s", (_name, input, expected) => {
    const output = children(trimSpaceAfterMention(nested(...input)));
    expect(output.map((node) => node.text ?? "")).toEqual(expected);
  });

  it("rebuilds every node with children, shares unchanged text nodes and leaves the input alone", () => {
    const kept = text(" e");
    const input = nested(mention("a"), text(" ,"), mention("b"), kept);
    const before = JSON.stringify(input);
    const output = trimSpaceAfterMention(input);
    expect(JSON.stringify(input)).toBe(before);
    expect(output).not.toBe(input);
    expect(output.content![0]).not.toBe(input.content![0]);
    expect(children(output)[3]).toBe(kept);
    expect(children(output)[1]).toEqual({ type: "text", text: "," });
  });

  it("returns a node without children, or with an empty list, unchanged", () => {
    const empty: RichTextNode = { type: "paragraph", content: [] };
    const leaf = text("x");
    expect(trimSpaceAfterMention(empty)).toBe(empty);
    expect(trimSpaceAfterMention(leaf)).toBe(leaf);
  });

  it("keeps a trimmed text node's marks", () => {
    const output = trimSpaceAfterMention(paragraph(mention("a"), text(" !", "bold")));
    expect(output.content![1]).toEqual({ type: "text", marks: [{ type: "bold" }], text: "!" });
  });
});
