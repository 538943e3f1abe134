// @vitest-environment node
import { describe, expect, it } from "vitest";
import { blockWordCounter } from "./blockWordCounter";
import { countWords } from "./countWords";
import type { EntityNameResolver } from "./entityNameResolver";
import type { RichTextNode } from "./RichTextDocument";
import { doc, mention, paragraph, text } from "./testDocuments";

const names: EntityNameResolver = (id) => ({ ana: "Ana Lima" })[id] ?? "(deleted entity)";

describe("blockWordCounter", () => {
  it.each<[string, RichTextNode]>([
    ["an empty document", doc()],
    ["blocks with marks and mentions", doc(paragraph(text("Pala", "bold"), text("vra de")), paragraph(mention("ana")))],
    ["a document with text of its own", { ...doc(paragraph(text("um"))), text: "dois três" }],
  ])("counts %s as countWords does", (_name, document) => {
    expect(blockWordCounter(names)(document)).toBe(countWords(document, names));
  });

  it("counts a block that documents share once", () => {
    let reads = 0;
    const shared = paragraph(text("sempre o mesmo"));
    const counted = {
      ...shared,
      get content() {
        reads++;
        return shared.content;
      },
    };
    const count = blockWordCounter(names);
    expect(count(doc(counted, paragraph(text("um"))))).toBe(4);
    expect(count(doc(counted, paragraph(text("dois três"))))).toBe(5);
    expect(reads).toBe(1);
  });
});
