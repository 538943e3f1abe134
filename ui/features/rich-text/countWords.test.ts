// @vitest-environment node
import { describe, expect, it } from "vitest";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { countWords } from "./countWords";
import { docPlainText } from "./docPlainText";
import { EMPTY_DOC } from "./emptyDoc";
import type { EntityNameResolver } from "./entityNameResolver";
import type { RichTextNode } from "./RichTextDocument";
import { doc, mention, paragraph, text } from "./testDocuments";
import { totalWords } from "./totalWords";

const twoParagraphs = doc(paragraph(text("Um dois três")), paragraph(text("Quatro cinco")));
const names: EntityNameResolver = (id) => ({ ana: "Ana Lima", rio: "Rio" })[id] ?? "(deleted entity)";

describe("docPlainText", () => {
  it.each<[string, RichTextNode, string]>([
    ["empty document", EMPTY_DOC, " "],
    ["two paragraphs", twoParagraphs, "  Um dois três  Quatro cinco"],
    ["a word split by a mark", doc(paragraph(text("Pala", "bold"), text("vra"))), "  Pala vra"],
    ["labelled mention", doc(paragraph(mention("ana", "Dama Negra"))), "  Dama Negra"],
    ["unlabelled mention", doc(paragraph(text("a"), mention("ana"))), "  a Ana Lima"],
    ["empty label falls back to the name", doc(paragraph(mention("rio", ""))), "  Rio"],
    ["mention without entity", doc(paragraph(mention(null))), "  "],
  ])("%s", (_name, node, expected) => {
    expect(docPlainText(node, names)).toBe(expected);
  });

  it("gives an unlabelled mention the empty text without a resolver", () => {
    expect(docPlainText(paragraph(mention("ana")))).toBe(" ");
  });

  it("reads nothing of a mention but its label and entity", () => {
    const odd: RichTextNode = { ...mention("rio"), text: "x", content: [text("y")] };
    expect(docPlainText(odd, names)).toBe("Rio");
  });
});

describe("countWords", () => {
  it.each<[string, RichTextNode, number]>([
    ["empty document", EMPTY_DOC, 0],
    ["only spaces and no-break spaces", doc(paragraph(text(" \u00a0 \u3000\t"))), 0],
    ["two paragraphs of three and two words", twoParagraphs, 5],
    ["a partly bold word counts twice", doc(paragraph(text("Pala", "bold"), text("vra"))), 2],
    ["a mention glued to text counts apart", doc(paragraph(mention("rio"), text("'s"))), 2],
    ["two-word label whatever the name", doc(paragraph(mention("rio", "Dama Negra"))), 2],
    ["unlabelled mention of a two-word name", doc(paragraph(mention("ana"))), 2],
    ["zero-width space is not whitespace", doc(paragraph(text("a\u200bb"))), 1],
    ["every whitespace of the set separates", doc(paragraph(text("a\u1680b\u2028c\u202fd\u205fe\ufefff\u000bg"))), 7],
  ])("%s", (_name, node, expected) => {
    expect(countWords(node, names)).toBe(expected);
  });

  it("counts the pieces of the trimmed plain text split at whitespace runs", () => {
    const tree = doc(
      { type: "heading", attrs: { level: 1 }, content: [text(" Título\u00a0 ")] },
      {
        type: "bulletList",
        content: [{ type: "listItem", content: [paragraph(text("x", "italic"), mention("ana"), text(", y"))] }],
      },
      { type: "hardBreak" },
      paragraph(text("\n fim \t")),
    );
    const plain = docPlainText(tree, names).trim();
    expect(countWords(tree, names)).toBe(plain.split(/\s+/).length);
  });
});

describe("totalWords", () => {
  it("counts chapters only, with the universe's entity names", () => {
    const universe = testUniverse({
      entities: [testEntity("ana", "Ana Lima", { summary: "a b c", content: doc(paragraph(text("texto ".repeat(50)))) })],
      chapters: [testChapter("c1", doc(paragraph(mention("ana"), text("chega")))), testChapter("c2")],
    });
    expect(totalWords(universe)).toBe(3);
  });
});
