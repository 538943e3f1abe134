import { getSchema } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { StarterKit } from "@tiptap/starter-kit";
import { describe, expect, it } from "vitest";
import { docPlainText } from "../rich-text/docPlainText";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { EntityMentionNode } from "./EntityMentionNode";
import { plainTextRange } from "./plainTextRange";

const schema = getSchema([StarterKit, EntityMentionNode]);
const names = (id: string) => (id === "maria" ? "Maria Clara" : "");

// What the document shows between two positions, a mention as its name.
const shownBetween = (node: ProseMirrorNode, from: number, to: number) =>
  node.textBetween(from, to, " ", (leaf) => (leaf.attrs.label as string | null) || names(leaf.attrs.entityId as string));

const CASES: [string, RichTextDocument, string][] = [
  ["a word far into the second paragraph", doc(paragraph(text("Era uma vez.")), paragraph(text("No fim, o mapa."))), "mapa"],
  ["a word after a bold run", doc(paragraph(text("A "), text("cartógrafa", "bold"), text(" desenhou o reino"))), "reino"],
  ["a word after a mention", doc(paragraph(text("Viu "), mention("maria"), text(" no porto ontem"))), "porto"],
  ["a mention's name itself", doc(paragraph(text("Viu "), mention("maria"), text(" no porto"))), "Maria Clara"],
  ["a word after an empty first paragraph", doc(paragraph(), paragraph(text("  depois do branco"))), "branco"],
  [
    "a word in a list",
    doc({ type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("um mapa"))] }] }),
    "mapa",
  ],
];

describe("plainTextRange", () => {
  it.each(CASES)("finds %s where search found it", (_, content, word) => {
    const searched = docPlainText(content, names).trim();
    const start = searched.indexOf(word);
    const node = schema.nodeFromJSON(content);
    const range = plainTextRange(node, { start, end: start + word.length }, names)!;
    expect(shownBetween(node, range.from, range.to)).toBe(word);
  });

  it("finds nothing beyond the text", () => {
    const node = schema.nodeFromJSON(doc(paragraph(text("curto"))));
    expect(plainTextRange(node, { start: 40, end: 44 }, names)).toBeNull();
  });
});
