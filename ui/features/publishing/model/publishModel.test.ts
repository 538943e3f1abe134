import { afterEach, describe, expect, it } from "vitest";
import { cutText } from "../../../frame/cutText";
import { LocaleStore } from "../../../i18n";
import { doc, mention, paragraph, text } from "../../rich-text/testDocuments";
import type { Universe } from "../../universe/model";
import { testChapter, testEntity, testUniverse } from "../../universe/testUniverse";
import { defaultCoverDesign } from "../cover/defaultCoverDesign";
import { bookIdentifier } from "./bookIdentifier";
import {
  isChapterReviewed,
  listIncludedChapters,
  moveChapter,
  orderedChapters,
  reviewedOnlyExclusions,
} from "./chapterSelection";
import { defaultPublishSettings } from "./defaultPublishSettings";
import { draftSynopsis } from "./draftSynopsis";
import { exportFileName, sanitizeExportName } from "./exportFileName";
import { buildExportSummary, formatEstimatedSize } from "./exportSummary";
import { glossaryCountsByCategory, glossaryEntities } from "./glossaryEntities";
import { publishRailStates } from "./publishRailStates";
import type { PublishSettings } from "./PublishSettings";
import { readerPlainText } from "./readerPlainText";
import { buildTemplateVariables, fillTemplate } from "./templateVariables";
import { validateForEpub } from "./validateForEpub";

// A small book: a reviewed chapter mentioning a live and a deleted entity, a chapter without a title, an
// excluded chapter, a chapter created after the order was stored, and an entity named only in a description.
function fixture(): Universe {
  return testUniverse({
    name: "Atlas",
    categories: [
      { id: "people", name: "People", color: "red", createdAt: "" },
      { id: "places", name: "Places", color: "blue", createdAt: "" },
    ],
    entities: [
      testEntity("e1", "Élan", {
        customFields: [
          { label: "Age", value: "40" },
          { label: "Secret", value: "a spy", private: true },
        ],
        content: doc(paragraph(mention("e4"))),
      }),
      testEntity("e2", "Harbour", { categoryId: "places" }),
      testEntity("e3", "elan"),
      testEntity("e4", "Only in a description"),
      testEntity("e5", "Only excluded"),
    ],
    chapters: [
      testChapter("c1", doc(paragraph(text("Sam met "), mention("e1"), text(", then "), mention("gone"), text("."))), {
        title: "Dawn",
        order: 2,
        reviewed: true,
      }),
      testChapter("c2", doc(paragraph(text("At the "), mention("e2", "harbour"), text(" a man of "), mention("e3"))), {
        title: "",
        order: 0,
      }),
      testChapter("c3", doc(paragraph(mention("e5"))), { title: "Cut", order: 0, reviewed: "yes" as never }),
      testChapter("c4", doc(paragraph(text("Late."))), { title: "Late", order: 1 }),
    ],
  });
}

function settingsWith(change: Partial<PublishSettings>): PublishSettings {
  return { ...defaultPublishSettings(), ...change };
}

const ids = (records: { id: string }[]) => records.map((record) => record.id);

afterEach(() => LocaleStore.getState().setLocale("pt"));

describe("chapter selection", () => {
  const stored = settingsWith({ chapterOrder: ["c1", "ghost", "c2"], excludedChapterIds: ["c3", "deleted"] });

  it("puts listed chapters first in their stored order, then the others by order keeping ties", () => {
    expect(ids(orderedChapters(fixture(), defaultPublishSettings()))).toEqual(["c2", "c3", "c4", "c1"]);
    expect(ids(orderedChapters(fixture(), stored))).toEqual(["c1", "c2", "c3", "c4"]);
    expect(ids(listIncludedChapters(fixture(), stored))).toEqual(["c1", "c2", "c4"]);
  });

  it.each<[string, -1 | 1, string[]]>([
    ["c2", -1, ["c2", "c1", "c3", "c4"]],
    ["c2", 1, ["c1", "c3", "c2", "c4"]],
    ["c1", -1, ["c1", "c2", "c3", "c4"]],
    ["c4", 1, ["c1", "c2", "c3", "c4"]],
    ["ghost", 1, ["c1", "c2", "c3", "c4"]],
  ])("moves %s by %i to %j, dropping stale ids", (chapterId, step, expected) => {
    expect(moveChapter(fixture(), stored, chapterId, step)).toEqual(expected);
  });

  it("counts only a reviewed flag that is exactly true", () => {
    const universe = fixture();
    expect(universe.chapters.map(isChapterReviewed)).toEqual([true, false, false, false]);
    expect(reviewedOnlyExclusions(universe)).toEqual(["c2", "c3", "c4"]);
    expect(reviewedOnlyExclusions({ chapters: universe.chapters.slice(1) })).toBeUndefined();
  });
});

describe("glossary", () => {
  it("holds entities mentioned in included chapters only, sorted by name with ties in stored order", () => {
    const settings = settingsWith({ excludedChapterIds: ["c3"] });
    // "Élan" and "elan" compare equal and keep their stored order; the deleted entity adds nothing.
    expect(ids(glossaryEntities(fixture(), settings))).toEqual(["e1", "e3", "e2"]);
  });

  it("leaves out excluded categories but still counts them per category", () => {
    const settings = settingsWith({
      excludedChapterIds: ["c3"],
      glossary: { excludedCategoryIds: ["places"], hidePrivateFields: true },
    });
    expect(ids(glossaryEntities(fixture(), settings))).toEqual(["e1", "e3"]);
    expect(glossaryCountsByCategory(fixture(), settings)).toEqual(
      new Map([
        ["people", 2],
        ["places", 1],
      ]),
    );
  });
});

describe("summary and size", () => {
  it("counts the book's words with mentions read through current names", () => {
    const summary = buildExportSummary(fixture(), settingsWith({ excludedChapterIds: ["c3"] }));
    // c1: Sam met Élan , then (deleted entity) .  c2: At the harbour a man of elan  c4: Late.
    expect(summary).toEqual({
      includedChapters: 3,
      totalChapters: 4,
      words: 8 + 7 + 1,
      glossaryEntries: 3,
      frontMatterPages: 2,
      printedPages: 3,
      estimatedBytes: 16 * 7 + 320000,
    });
  });

  it("reads a book's chapters once for the pages that redraw with the same universe and settings, and again after a change", () => {
    let reads = 0;
    const counted = (universe: Universe): Universe => ({
      ...universe,
      chapters: universe.chapters.map((chapter) => {
        const { content, ...rest } = chapter;
        return Object.defineProperty({ ...rest }, "content", {
          get: () => (reads++, content),
          enumerable: true,
        }) as typeof chapter;
      }),
    });
    const book = counted(fixture());
    const settings = () => settingsWith({ excludedChapterIds: ["c3"] });
    const first = buildExportSummary(book, settings());
    const afterFirst = reads;
    expect(buildExportSummary(book, settings())).toEqual(first);
    expect(reads).toBe(afterFirst);
    expect(buildExportSummary(book, settingsWith({ excludedChapterIds: [] })).words).toBeGreaterThan(first.words);
    expect(buildExportSummary({ ...book }, settings())).toEqual(first);
    expect(reads).toBeGreaterThan(afterFirst * 2);
  });

  it.each([
    ["an EPUB over a photograph counts its cover's picture", "epub", "image", 320000 + 1600 * 2128 * 2.5],
    ["an EPUB over a colour counts no picture", "epub", "color", 320000],
    ["a PDF, which has no cover, counts none", "pdf", "image", 320000],
  ] as const)("sizes %s", (_name, format, kind, expected) => {
    const background = kind === "image" ? { kind, dataUrl: "data:image/jpeg;base64,/9j/" } : { kind, color: "#123456" };
    const universe = testUniverse({ cover: { ...defaultCoverDesign(), background } });
    expect(buildExportSummary(universe, settingsWith({ format })).estimatedBytes).toBe(expected);
  });

  it("gives an empty universe one page plus the front matter and no glossary when it is off", () => {
    const settings = settingsWith({ backMatter: { glossary: false, aboutAuthor: false } });
    expect(buildExportSummary(testUniverse(), settings)).toMatchObject({ words: 0, printedPages: 3, estimatedBytes: 320000 });
    expect(buildExportSummary(fixture(), settings).glossaryEntries).toBe(0);
  });

  it.each([
    [320000, "en-US", "320 kB"],
    [97142 * 7 + 320000, "en-US", "1,000 kB"],
    [97142 * 7 + 320000, "pt-BR", "1.000 kB"],
    [97143 * 7 + 320000, "en-US", "1 MB"],
    [1500000, "pt-BR", "1,5 MB"],
    [1500000, "en-US", "1.5 MB"],
    [12, "en-US", "1 kB"],
  ])("shows %i bytes in %s as %s", (bytes, locale, expected) => {
    expect(formatEstimatedSize(bytes, locale)).toBe(expected);
  });
});

describe("readiness", () => {
  it("lists the six checks in order and marks the steps", () => {
    const universe = { ...fixture(), name: "  ", metadata: { language: "en" } };
    const none = settingsWith({ excludedChapterIds: ["c1", "c2", "c3", "c4"], format: "pdf" });
    expect(validateForEpub(universe, none)).toEqual([
      { key: "title", level: "error" },
      { key: "author", level: "warning" },
      { key: "language", level: "ok" },
      { key: "identifier", level: "ok" },
      { key: "isbn", level: "warning" },
      { key: "chapters", level: "error" },
    ]);
    expect(publishRailStates(universe, none)).toEqual([
      { section: "metadata", done: false },
      { section: "cover", done: false },
      { section: "content", done: false, counter: "0/4" },
      { section: "format", done: false },
    ]);
    const ready = {
      ...fixture(),
      metadata: { language: "en" },
      cover: { background: { kind: "color" as const, color: "#000" }, texts: [] },
    };
    expect(publishRailStates(ready, defaultPublishSettings()).map((state) => state.done)).toEqual([true, true, true, true]);
  });

  it("takes the trimmed ISBN before the identifier", () => {
    expect(bookIdentifier({ metadata: { isbn: " 978 ", identifier: "id" } })).toBe("978");
    expect(bookIdentifier({ metadata: { isbn: " ", identifier: " id " } })).toBe("id");
    expect(bookIdentifier({})).toBeUndefined();
  });
});

describe("templates and file names", () => {
  const moment = new Date(2025, 2, 9, 10);

  it("fills known placeholders as they are and keeps unknown ones", () => {
    const variables = buildTemplateVariables({ name: "Atlas", metadata: { author: " Ana", isbn: "" } }, "1.9.0", moment);
    expect(variables).toEqual({ titulo: "Atlas", autor: " Ana", ano: "2025", isbn: "", versao: "1.9.0", data: "2025-03-09" });
    expect(fillTemplate("{titulo}-{autor}-{Titulo}-{nada}-{isbn}", variables)).toBe("Atlas- Ana-{Titulo}-{nada}-");
    expect(buildTemplateVariables({ name: "A", metadata: { publishedAt: "1999-12-31" } }, "1", moment).ano).toBe("1999");
  });

  it.each<[string, string, PublishSettings["format"], string, string]>([
    ["a/b:c?", "{titulo} {nada}", "epub", "", "a_b_c_ {nada}.epub"],
    ["Atlas", "{autor}", "markdown", "", "fabulano.md"],
    ["Atlas", "  {titulo} v{versao} ", "pdf", " - glossary", "Atlas v1.9.0 - glossary.pdf"],
    ["x", '\\*"<>|', "docx", "", "______.docx"],
  ])("names %j with template %j as a file", (name, template, format, suffix, expected) => {
    const settings = settingsWith({ fileNameTemplate: template, format });
    expect(exportFileName({ name }, settings, "1.9.0", moment, suffix)).toBe(expected);
  });

  it("keeps dots and inner spaces", () => {
    expect(sanitizeExportName(" a. b ")).toBe("a. b");
  });
});

describe("texts shown to readers", () => {
  it("joins the runs of a paragraph as written and blocks with one space", () => {
    const text1 = doc(
      paragraph(text("Sam"), text(", said "), text("Fro", "bold"), text("do."), { type: "hardBreak" }, text("Yes")),
      {
        type: "bulletList",
        content: [
          { type: "listItem", content: [paragraph(text("one"))] },
          { type: "listItem", content: [paragraph(mention("e1", "Ela"), text(", two"))] },
        ],
      },
      paragraph(),
    );
    expect(readerPlainText(text1)).toBe("Sam, said Frodo. Yes one Ela, two");
  });

  it("drops the space a chosen mention leaves before closing punctuation, as the chapter text does", () => {
    const cuca = doc(paragraph(mention("e1", "Cuca do Farol"), text(" , mesmo "), mention("e1", "Cuca"), text(" sorriu.")));
    expect(readerPlainText(cuca)).toBe("Cuca do Farol, mesmo Cuca sorriu.");
    const universe = testUniverse({ chapters: [testChapter("c", cuca)] });
    expect(draftSynopsis(universe, defaultPublishSettings())).toBe("Cuca do Farol, mesmo Cuca sorriu.");
  });

  it("drafts the synopsis from whole sentences of the first three chapters", () => {
    LocaleStore.getState().setLocale("en");
    const settings = settingsWith({ excludedChapterIds: ["c3"] });
    expect(draftSynopsis(fixture(), settings)).toBe("At the harbour a man of elan Late. Sam met Élan, then (deleted entity).");
  });

  it("drafts no sentence across a heading or a list item", () => {
    const item = (words: string) => ({ type: "listItem", content: [paragraph(text(words))] });
    const chapter = doc(
      { type: "heading", attrs: { level: 1 }, content: [text("Chapter One")] },
      paragraph(text("The sea was calm. Then")),
      { type: "bulletList", content: [item("bread"), item("Salt was dear.")] },
      paragraph(text("They sailed.")),
    );
    const universe = testUniverse({ chapters: [testChapter("c", chapter)] });
    expect(draftSynopsis(universe, defaultPublishSettings())).toBe("The sea was calm. Salt was dear. They sailed.");
  });

  it.each([
    ["x".repeat(700), "x".repeat(600)],
    ["A.  B! " + "y".repeat(700), "A. B!"],
    ["z".repeat(601) + ". Tail.", "z".repeat(600)],
    ["", ""],
  ])("drafts %#", (chapterText, expected) => {
    const universe = testUniverse({ chapters: [testChapter("c", doc(paragraph(text(chapterText))))] });
    expect(draftSynopsis(universe, defaultPublishSettings())).toBe(expected);
  });

  it("never cuts a surrogate pair in two", () => {
    expect(cutText("ab😀c", 3)).toBe("ab");
    expect(cutText("ab😀c", 4)).toBe("ab😀");
    const universe = testUniverse({ chapters: [testChapter("c", doc(paragraph(text("x".repeat(599) + "😀😀"))))] });
    expect(draftSynopsis(universe, defaultPublishSettings())).toBe("x".repeat(599));
  });
});
