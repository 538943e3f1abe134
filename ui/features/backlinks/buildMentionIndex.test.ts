// @vitest-environment node
import { describe, expect, it } from "vitest";
import { shownName } from "../../frame/shownName";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import type { Backlink } from "./Backlink";
import { buildMentionIndex } from "./buildMentionIndex";
import { chapterTimeline } from "./chapterTimeline";

const ana = testEntity("ana", "Ana Lima");
const rio = testEntity("rio", "Rio");

function list(type: "bulletList" | "blockquote", ...paragraphs: RichTextNode[]): RichTextNode {
  const items = type === "bulletList" ? paragraphs.map((item) => ({ type: "listItem", content: [item] })) : paragraphs;
  return { type, content: items };
}

function chapterBacklink(sourceId: string, excerpt: string, sourceTitle = sourceId): Backlink {
  return { sourceType: "chapter", sourceId, sourceTitle, excerpt };
}

function indexOfChapter(content: RichTextDocument) {
  return buildMentionIndex(testUniverse({ entities: [ana, rio], chapters: [testChapter("c1", content)] }));
}

describe("buildMentionIndex", () => {
  it.each<[string, RichTextDocument, Record<string, string[]>]>([
    [
      "one entry per entity and block, with the same excerpt",
      doc(paragraph(mention("ana"), text(" viu "), mention("rio"), text(" e "), mention("ana"), text(" "))),
      { ana: ["Ana Lima viu Rio e Ana Lima"], rio: ["Ana Lima viu Rio e Ana Lima"] },
    ],
    [
      "a whole list is one block whose items run together",
      doc(list("bulletList", paragraph(text("um")), paragraph(text("dois "), mention("ana")))),
      { ana: ["umdois Ana Lima"] },
    ],
    [
      "quote paragraphs run together and a line break adds nothing",
      doc(list("blockquote", paragraph(text("a"), { type: "hardBreak" }, text("b")), paragraph(mention("rio")))),
      { rio: ["abRio"] },
    ],
    [
      "a labelled mention reads as the current name",
      doc(paragraph(text("  disse "), mention("ana", "a dama"), text("  "))),
      { ana: ["disse Ana Lima"] },
    ],
    [
      "a deleted entity is indexed and reads as removed",
      doc(paragraph(text("era "), mention("gone"))),
      { gone: ["era (entidade removida)"] },
    ],
    ["mentions without an entity id are ignored", doc(paragraph(mention(null), mention("")), paragraph(text("nada"))), {}],
    [
      "blocks in document order",
      doc(paragraph(mention("ana"), text(" 1")), paragraph(mention("ana"), text(" 2"))),
      {
        ana: ["Ana Lima 1", "Ana Lima 2"],
      },
    ],
  ])("%s", (_name, content, expected) => {
    const index = indexOfChapter(content);
    const excerpts = Object.fromEntries([...index].map(([id, backlinks]) => [id, backlinks.map((b) => b.excerpt)]));
    expect(excerpts).toEqual(expected);
  });

  it("lists chapters in stored order, then descriptions, with their sources", () => {
    const mentionsAna = doc(paragraph(mention("ana")));
    const universe = testUniverse({
      entities: [
        testEntity("ana", "Ana Lima", { content: mentionsAna }),
        testEntity("rio", "Rio", { content: doc(paragraph(text("sem menção"))) }),
        testEntity("lua", "Lua", { content: mentionsAna }),
        testEntity("sol", "Sol"),
      ],
      chapters: [testChapter("c2", mentionsAna, { order: 1, title: "" }), testChapter("c1", mentionsAna, { order: 0 })],
    });
    const index = buildMentionIndex(universe);
    expect(index.get("ana")).toEqual([
      chapterBacklink("c2", "Ana Lima", ""),
      chapterBacklink("c1", "Ana Lima"),
      { sourceType: "entity", sourceId: "ana", sourceTitle: "Ana Lima", excerpt: "Ana Lima" },
      { sourceType: "entity", sourceId: "lua", sourceTitle: "Lua", excerpt: "Ana Lima" },
    ]);
    expect([...index.keys()]).toEqual(["ana"]);
  });

  it("gives nothing for a document without blocks", () => {
    const universe = testUniverse({ chapters: [testChapter("c1", { type: "doc" })] });
    expect(buildMentionIndex(universe).size).toBe(0);
  });

  it("names a mentioned entity of a name of megabytes as views show it", () => {
    const long = testEntity("long", "Estrela do Norte ".repeat(300_000));
    const content = doc(paragraph(text("Sob "), mention("long"), text(" o porto.")));
    const index = buildMentionIndex(testUniverse({ entities: [long], chapters: [testChapter("c1", content)] }));
    expect(index.get("long")?.[0].excerpt).toBe(`Sob ${shownName(long.name)} o porto.`);
  });
});

describe("chapterTimeline", () => {
  it("orders by order with a stable sort, titles empty chapters and marks mentioned ones", () => {
    const chapters = [
      testChapter("c2", undefined, { order: 1 }),
      testChapter("c1", undefined, { order: 0, title: "" }),
      testChapter("c3", undefined, { order: 1 }),
      testChapter("c4", undefined, { order: 1 }),
    ];
    const backlinks: Backlink[] = [
      chapterBacklink("c3", "x"),
      { sourceType: "entity", sourceId: "c4", sourceTitle: "c4", excerpt: "x" },
    ];
    expect(chapterTimeline(chapters, backlinks)).toEqual([
      { chapterId: "c1", title: "(sem título)", mentioned: false },
      { chapterId: "c2", title: "c2", mentioned: false },
      { chapterId: "c3", title: "c3", mentioned: true },
      { chapterId: "c4", title: "c4", mentioned: false },
    ]);
  });
});
