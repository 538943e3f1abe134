import { describe, expect, it } from "vitest";
import { readCoverDesign } from "./readCoverDesign";
import { EMPTY_DOC } from "../../rich-text/emptyDoc";
import type { RichTextDocument } from "../../rich-text/RichTextDocument";
import type { Universe } from "../model";
import { testChapter, testEntity, testUniverse } from "../testUniverse";
import { readCategory } from "./readCategory";
import { readChapter } from "./readChapter";
import { readEntity } from "./readEntity";
import { readSharedExcerpt, readVersionSnapshot } from "./readHistoryRecords";
import { readMetadata } from "./readMetadata";
import { readRichText } from "./readRichText";
import { readTag } from "./readTag";
import { readUniverse } from "./readUniverse";
import { readWritingStats } from "./readWritingStats";

type Stored = Record<string, unknown>;
const stored = (value: object) => value as Stored;

const paragraph = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text, marks: [{ type: "bold" }] }] }],
});

describe("readers of stored records", () => {
  // Each row: a record with one value of the wrong type, and what that key reads as.
  it.each([
    ["entity name a number", readEntity, { ...testEntity("e", "x"), name: 17 }, "name", ""],
    ["entity aliases a string", readEntity, { ...testEntity("e", "x"), aliases: "Mira" }, "aliases", []],
    ["entity aliases with other items", readEntity, { ...testEntity("e", "x"), aliases: [3, "Cais", null] }, "aliases", ["Cais"]],
    ["entity summary an object", readEntity, { ...testEntity("e", "x"), summary: { a: 1 } }, "summary", ""],
    ["entity tags null", readEntity, { ...testEntity("e", "x"), tags: null }, "tags", []],
    ["entity custom fields a string", readEntity, { ...testEntity("e", "x"), customFields: "Idade: 30" }, "customFields", []],
    [
      "entity custom fields of the wrong types",
      readEntity,
      { ...testEntity("e", "x"), customFields: [null, { label: 4, value: {}, private: "sim" }] },
      "customFields",
      [{ label: "", value: "" }],
    ],
    [
      "entity relations without identifiers",
      readEntity,
      {
        ...testEntity("e", "x"),
        relations: ["e2", { id: 3, targetEntityId: "e2", label: "a" }, { id: "r", targetEntityId: "e2", label: 9 }],
      },
      "relations",
      [{ id: "r", targetEntityId: "e2", label: "" }],
    ],
    ["entity description a string", readEntity, { ...testEntity("e", "x"), content: "texto" }, "content", undefined],
    ["chapter title a number", readChapter, { ...testChapter("c"), title: 12 }, "title", ""],
    ["chapter title with a lone surrogate half", readChapter, { ...testChapter("c"), title: "Mar\ud800" }, "title", "Mar\ufffd"],
    ["entity name with a lone surrogate half", readEntity, { ...testEntity("e", "x"), name: "\udc00Mira" }, "name", "\ufffdMira"],
    ["chapter order a string", readChapter, { ...testChapter("c"), order: "1" }, "order", Number.POSITIVE_INFINITY],
    ["chapter text null", readChapter, { ...testChapter("c"), content: null }, "content", EMPTY_DOC],
    ["chapter tags a string", readChapter, { ...testChapter("c"), tags: "t" }, "tags", []],
    ["chapter reviewed a string", readChapter, { ...testChapter("c"), reviewed: "sim" }, "reviewed", undefined],
    ["category name a number", readCategory, { id: "k", name: 42, color: "red", createdAt: "" }, "name", ""],
    [
      "category template a string",
      readCategory,
      { id: "k", name: "", color: "red", fieldTemplate: "Idade", createdAt: "" },
      "fieldTemplate",
      [],
    ],
    ["category icon an object", readCategory, { id: "k", name: "", color: "red", icon: {}, createdAt: "" }, "icon", undefined],
    ["tag name a number", readTag, { id: "t", name: 3 }, "name", ""],
    [
      "excerpt count a string",
      readSharedExcerpt,
      { id: "x", text: "a", kind: "quote", shareCount: "três", firstSharedAt: "", lastSharedAt: "" },
      "shareCount",
      0,
    ],
    [
      "excerpt kind unknown",
      readSharedExcerpt,
      { id: "x", text: 5, kind: "outro", shareCount: 1, firstSharedAt: "", lastSharedAt: "" },
      "kind",
      "quote",
    ],
  ] as const)("%s", (_, read, record, key, expected) => {
    const reading = (read as (value: Stored) => Stored | undefined)(stored(record))!;
    expect(reading[key]).toEqual(expected);
    expect(key in reading).toBe(expected !== undefined);
  });

  it.each([
    ["author a number", { author: 42 }, {}],
    ["contributors a string", { contributors: "Ana" }, { contributors: [] }],
    [
      "contributors of the wrong types",
      { contributors: [null, { name: 3 }, { name: "Ana", role: 4 }] },
      { contributors: [{ name: "Ana", role: "author" }] },
    ],
    ["keywords a string", { keywords: "mar, porto" }, { keywords: [] }],
    ["series number a string", { seriesIndex: "2", series: [] }, {}],
    ["publisher null", { publisher: null, subtitle: "Sub" }, { subtitle: "Sub" }],
  ])("metadata with %s", (_, metadata, expected) => {
    expect(readMetadata(metadata)).toEqual(expected);
  });

  it.each([
    ["a string", "muitas", undefined],
    ["a total that is an object", { dailyWords: {}, lastKnownTotal: {} }, { dailyWords: {}, lastKnownTotal: 0 }],
    [
      "days that are not numbers",
      { dailyWords: { "2025-01-01": "3", "2025-01-02": 4 }, lastKnownTotal: 4, monthlyGoal: "50" },
      { dailyWords: { "2025-01-02": 4 }, lastKnownTotal: 4 },
    ],
    ["days that are a string", { dailyWords: "muitas", lastKnownTotal: 1 }, { dailyWords: {}, lastKnownTotal: 1 }],
  ])("writing statistics as %s", (_, stats, expected) => {
    expect(readWritingStats(stats)).toEqual(expected);
  });

  it.each([
    ["null", null],
    ["a timestamp that is a number", { timestamp: 5, contentHash: "a", data: "b" }],
    ["a hash that is an object", { timestamp: "t", contentHash: {}, data: "b" }],
  ])("a snapshot with %s is left out", (_, snapshot) => {
    expect(readVersionSnapshot(snapshot)).toBeUndefined();
  });

  it.each([
    ["not a record", "texto", undefined],
    ["blocks that are a string", { type: "doc", content: "parágrafo" }, undefined],
    [
      "items that are no nodes",
      {
        type: "doc",
        content: [{ type: "paragraph", content: [null, 4, { type: "text", text: 77 }, { type: "text", text: "ok" }] }],
      },
      { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "ok" }] }] },
    ],
    [
      "marks and attributes of the wrong types",
      {
        type: "doc",
        content: [
          {
            type: "heading",
            attrs: "alto",
            content: [{ type: "text", text: "a", marks: [null, { type: 3 }, { type: "bold", attrs: 1 }] }],
          },
        ],
      },
      { type: "doc", content: [{ type: "heading", content: [{ type: "text", text: "a", marks: [{ type: "bold" }] }] }] },
    ],
  ])("a rich text with %s", (_, text, expected) => {
    expect(readRichText(text)).toEqual(expected);
  });

  it("reads the blocks that a new text keeps from an earlier one without walking them again", () => {
    let walks = 0;
    const words = [{ type: "text", text: "a" }];
    const kept = {
      type: "paragraph",
      get content() {
        walks++;
        return words;
      },
    };
    const typed = { type: "paragraph", content: [{ type: "text", text: "b" }] };
    expect(readRichText({ type: "doc", content: [kept] })).toBeDefined();
    const walksOfFirstText = walks;
    const next = { type: "doc", content: [kept, typed] };
    expect(readRichText(next)).toBe(next);
    expect(walks).toBe(walksOfFirstText);
  });

  it("keeps nodes and marks of types it does not know, for the editor to show read-only", () => {
    const text = {
      type: "doc",
      content: [{ type: "hologram", content: [{ type: "text", text: "a", marks: [{ type: "sparkle" }] }] }],
    };
    expect(readRichText(text)).toBe(text);
  });

  it.each([
    ["null", null, undefined],
    [
      "a background and layers of the wrong types",
      {
        ratio: "alto",
        background: null,
        texts: ["título", { id: "title", x: "meio", align: 4, visible: "sim", color: 3 }, { id: "outro" }],
      },
      {
        background: { kind: "color", color: "oklch(32% .04 60)" },
        texts: [{ id: "title", x: 0.5, y: 0.34, align: "center", size: 0.09, color: "#ffffff", visible: true }],
      },
    ],
  ])("a cover design that is %s", (_, design, expected) => {
    expect(readCoverDesign(design)).toEqual(expected);
  });
});

describe("readUniverse", () => {
  it("reads a well-typed universe as itself, down to its records", () => {
    const universe = testUniverse({
      entities: [
        testEntity("e", "Mira", { content: paragraph("a"), customFields: [{ label: "Idade", value: "3", private: true }] }),
      ],
      chapters: [testChapter("c", paragraph("b"), { reviewed: true })],
      tags: [{ id: "t", name: "Mar" }],
      metadata: { author: "Ana", contributors: [{ name: "Rui", role: "translator" }], keywords: ["mar"] },
      writingStats: { dailyWords: { "2025-01-01": 3 }, lastKnownTotal: 3 },
      versionSnapshots: [{ timestamp: "t", contentHash: "h", data: "d" }],
      cover: {
        background: { kind: "color", color: "red" },
        texts: [{ id: "title", x: 0.5, y: 0.3, align: "left", size: 0.1, color: "#fff", visible: true }],
      },
      worldMap: { dataUrl: "data:image/jpeg;base64," },
    });
    expect(readUniverse(universe)).toBe(universe);
  });

  it("leaves out list items that are no records or have no identifier, and keeps the others' readings", () => {
    const porto = testEntity("porto", "Porto");
    const universe = {
      ...testUniverse(),
      entities: [null, 3, "entidade", { id: 99, name: "x" }, porto],
      tags: [{ id: "t", name: 3 }, null],
    };
    const read = readUniverse(universe as unknown as Universe);
    expect(read.entities).toEqual([porto]);
    expect(read.entities[0]).toBe(porto);
    expect(read.tags).toEqual([{ id: "t", name: "" }]);
  });

  it("reads each stored record once, so an unchanged record keeps its reading across universes", () => {
    const broken = { ...testEntity("e", "x"), name: 17 } as unknown as Universe["entities"][number];
    const first = readUniverse(testUniverse({ entities: [broken] }));
    const second = readUniverse(testUniverse({ entities: [broken], name: "Outro" }));
    expect(second.entities[0]).toBe(first.entities[0]);
  });

  it("never changes the stored records it reads", () => {
    const universe = {
      ...testUniverse(),
      name: 5,
      metadata: { author: 42, keywords: "mar" },
      chapters: [{ ...testChapter("c"), title: 12 }],
    };
    const before = JSON.stringify(universe);
    readUniverse(universe as unknown as Universe);
    expect(JSON.stringify(universe)).toBe(before);
  });
});
