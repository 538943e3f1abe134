import { describe, expect, it } from "vitest";
import { en } from "../../i18n/en";
import { ptBR } from "../../i18n/ptBR";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import type { Chapter, Entity, Universe } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { activeDaysInWindow } from "./activeDaysInWindow";
import { buildMilestones } from "./buildMilestones";
import { buildSuggestions } from "./buildSuggestions";
import { buildWorldStats } from "./buildWorldStats";

const words = (count: number) => text(Array.from({ length: count }, () => "palavra").join(" "));

/** A chapter of `count` words (mentions not counted) whose one paragraph mentions `mentioned`. */
function chapter(id: string, count: number, mentioned: string[] = [], parts: Partial<Chapter> = {}): Chapter {
  const content =
    count === 0 && mentioned.length === 0
      ? doc(paragraph())
      : doc(paragraph(words(count), ...mentioned.map((entityId) => mention(entityId, ""))));
  return testChapter(id, content, { title: id, ...parts });
}

/** The chapters c0, c1, … of the given word counts. */
const chaptersOf = (...counts: number[]) => counts.map((count, index) => chapter(`c${index}`, count, [], { order: index }));

const people = (...names: string[]) =>
  names.map((name) => testEntity(name.toLowerCase(), name, { relations: [{ id: "r", targetEntityId: "x", label: "" }] }));

const ids = (universe: Universe) => buildSuggestions(universe, en).map((suggestion) => suggestion.id);
const milestoneIds = (universe: Universe) => buildMilestones(universe, en).map((milestone) => milestone.id);

describe("buildWorldStats", () => {
  it("counts words per chapter in reading order and where each entity is mentioned", () => {
    const universe = testUniverse({
      entities: [
        testEntity("ana", "Ana Clara", { content: doc(paragraph(mention("rui")), paragraph(mention("ana"))) }),
        testEntity("rui", "Rui"),
        testEntity("eva", "Eva"),
      ],
      chapters: [
        testChapter("late", doc(paragraph(text("Viu "), mention("ana")), paragraph(mention("ana"), mention("rui"))), {
          order: 5,
          title: "Fim",
        }),
        testChapter("early", doc(paragraph(text("um dois três"))), { order: 1, title: "" }),
      ],
    });
    const stats = buildWorldStats(universe);
    expect(stats.chapters).toEqual([
      { id: "early", title: "(sem título)", words: 3 },
      { id: "late", title: "Fim", words: 6 },
    ]);
    expect(stats.totalWords).toBe(9);
    expect(stats.chapterMentionsByEntity).toEqual(
      new Map([
        ["ana", new Set(["late"])],
        ["rui", new Set(["late"])],
        ["eva", new Set()],
      ]),
    );
    // Two chapter blocks and its own description for Ana; one chapter block and Ana's description for Rui.
    expect(stats.mentionCountByEntity).toEqual(
      new Map([
        ["ana", 3],
        ["rui", 2],
        ["eva", 0],
      ]),
    );
  });
});

describe("buildSuggestions", () => {
  const everywhere = (entityIds: string[], chapters = 5) =>
    Array.from({ length: chapters }, (_, index) => chapter(`c${index}`, 10, entityIds, { order: index }));

  it("asks to describe the entities in at least 3 chapters without description or summary, most present first", () => {
    const universe = testUniverse({
      cover: {} as Universe["cover"],
      entities: [
        ...people("Ana", "Rui", "Eva", "Lia"),
        testEntity("emptied", "Emptied", { content: doc(paragraph()) }),
        testEntity("summed", "Summed", { summary: "Um rei." }),
      ],
      chapters: [
        ...everywhere(["ana", "emptied", "summed"], 3),
        ...everywhere(["rui", "eva"], 4).map((each, index) => ({ ...each, id: `d${index}` })),
        chapter("e0", 5, ["lia"]),
      ],
    });
    const suggestions = buildSuggestions(universe, en);
    expect(suggestions.slice(0, 2)).toEqual([
      {
        id: "describe-rui",
        text: "Rui appears in 4 chapters and still has no description.",
        target: { type: "entity", id: "rui" },
      },
      {
        id: "describe-eva",
        text: "Eva appears in 4 chapters and still has no description.",
        target: { type: "entity", id: "eva" },
      },
    ]);
    expect(ids(universe)).not.toContain("describe-emptied");
  });

  it.each([
    [["Ana"], ["orphan-ana"]],
    [["Ana", "Rui"], ["orphan-ana"]],
    [["Ana", "Rui", "Eva"], ["orphans"]],
  ])("makes one suggestion for the unmentioned entities %j", (unmentioned, expected) => {
    const universe = testUniverse({
      entities: [...people("Zé"), ...people(...unmentioned)],
      chapters: [chapter("c0", 3, ["zé"])],
    });
    const made = buildSuggestions(universe, en).filter((suggestion) => suggestion.id.startsWith("orphan"));
    expect(made.map((suggestion) => suggestion.id)).toEqual(expected);
    if (unmentioned.length === 3) {
      expect(made[0]).toEqual({
        id: "orphans",
        text: "You have created 3 entries that no chapter mentions yet.",
        target: { type: "entity", id: "ana" },
      });
    }
  });

  it("does not count an entity mentioned only in another entity's description as unmentioned", () => {
    const universe = testUniverse({
      entities: [...people("Ana"), testEntity("rui", "Rui", { content: doc(paragraph(mention("ana"))) })],
      chapters: [chapter("c0", 3, ["rui"])],
    });
    expect(ids(universe).filter((id) => id.startsWith("orphan"))).toEqual([]);
  });

  it("suggests relating the first mentioned entity without relations, only when there are two entities or more", () => {
    const lonely = testEntity("ana", "Ana");
    const alone = testUniverse({ entities: [lonely], chapters: [chapter("c0", 3, ["ana"])] });
    expect(ids(alone)).not.toContain("relate-ana");
    const unmentioned = testEntity("eva", "Eva");
    const two = testUniverse({ entities: [unmentioned, ...people("Rui"), lonely], chapters: [chapter("c0", 3, ["ana", "rui"])] });
    expect(buildSuggestions(two, en).find((suggestion) => suggestion.id.startsWith("relate-"))).toEqual({
      id: "relate-ana",
      text: "Ana has no relationships with anything else yet.",
      target: { type: "entity", id: "ana" },
    });
  });

  it.each([
    ["three written chapters and no cover", chaptersOf(5, 6, 7), undefined, true],
    ["a cover", chaptersOf(5, 6, 7), {} as Universe["cover"], false],
    ["only two written chapters", chaptersOf(5, 6, 0), undefined, false],
  ])("suggests a cover with %s: %s", (_, chapters, cover, expected) => {
    const universe = testUniverse({ chapters, ...(cover && { cover }) });
    expect(ids(universe).includes("cover")).toBe(expected);
    if (expected)
      expect(buildSuggestions(universe, en).find((suggestion) => suggestion.id === "cover")?.target).toEqual({ type: "book" });
  });

  it("asks to write the first empty chapter in reading order", () => {
    const universe = testUniverse({
      chapters: [chapter("late", 0, [], { order: 9 }), chapter("early", 0, [], { order: 2, title: "" }), chapter("full", 4)],
    });
    expect(buildSuggestions(universe, en)[0]).toEqual({
      id: "write-early",
      text: '"(sem título)" does not have a single word in it.',
      target: { type: "chapter", id: "early" },
    });
  });

  it("tops a short list up with the shortest written chapter and the sharing suggestion", () => {
    const universe = testUniverse({ chapters: chaptersOf(40, 12, 12, 30) });
    expect(buildSuggestions(universe, en)).toEqual([
      { id: "cover", text: en.suggestions.cover, target: { type: "book" } },
      {
        id: "expand-c1",
        text: '"c1" is your shortest chapter — it may be asking for a few more lines.',
        target: { type: "chapter", id: "c1" },
      },
      { id: "share", text: "Pick a passage you like and share it as an image." },
    ]);
  });

  it("adds neither the shortest chapter nor the sharing suggestion after three others, and keeps four at most", () => {
    const universe = testUniverse({
      entities: [...people("Ana", "Rui", "Eva"), testEntity("lia", "Lia")],
      chapters: [...everywhere(["ana", "rui", "lia"], 3), chapter("empty", 0, [], { order: 9 })],
    });
    expect(ids(universe)).toEqual(["describe-ana", "describe-rui", "orphan-eva", "relate-lia"]);
    const three = testUniverse({
      entities: people("Ana", "Eva"),
      chapters: [...everywhere(["ana"], 3), chapter("empty", 0, [], { order: 9 })],
    });
    expect(ids(three)).toEqual(["describe-ana", "orphan-eva", "cover", "write-empty"]);
  });

  it("leaves an empty universe only the sharing suggestion", () => {
    expect(ids(testUniverse())).toEqual(["share"]);
  });
});

describe("buildMilestones", () => {
  it.each([
    [[2500, 1000, 800], true],
    [[2400, 1000, 800], false],
    [[2500, 1000, 0], false],
  ])("chapter word counts %j give the longest-chapter milestone: %s", (counts, expected) => {
    const universe = testUniverse({ chapters: chaptersOf(...counts) });
    expect(milestoneIds(universe).includes("longest-chapter")).toBe(expected);
    if (expected) {
      expect(buildMilestones(universe, en).find((milestone) => milestone.id === "longest-chapter")).toEqual({
        id: "longest-chapter",
        text: '"c0" is more than twice the length of any other chapter of yours.',
        shareText: '"c0" is the longest chapter of this story, at 2,500 words.',
      });
    }
  });

  it("names the entity in most chapters with its category in lower case, or as the entity without one", () => {
    const chapters = (entityId: string) => [0, 1, 2].map((index) => chapter(`c${index}`, 1, [entityId], { order: index }));
    const universe = testUniverse({ entities: people("Ana"), chapters: chapters("ana") });
    expect(buildMilestones(universe, ptBR)[0]).toEqual({
      id: "most-present",
      text: "Ana é o personagem mais presente do seu mundo, em 3 capítulos.",
      shareText: "Ana atravessa 3 capítulos desta história.",
    });
    const homeless = testUniverse({ entities: [testEntity("ana", "Ana", { categoryId: "gone" })], chapters: chapters("ana") });
    expect(buildMilestones(homeless, en)[0].text).toBe("Ana is the one that runs through most of your world, across 3 chapters.");
  });

  it.each([
    ["each in 2 chapters, never in the same one", ["ana", "ana", "rui", "rui"], true],
    ["one of them in 1 chapter only", ["ana", "ana", "rui"], false],
    ["in one chapter together", ["ana rui", "ana", "rui"], false],
  ])("tells that the two most present entities never met when they are %s", (_, mentions, expected) => {
    const universe = testUniverse({
      entities: people("Ana", "Rui"),
      chapters: mentions.map((who, index) => chapter(`c${index}`, 1, who.split(" "), { order: index })),
    });
    expect(milestoneIds(universe).includes("never-together")).toBe(expected);
    if (expected) expect(buildMilestones(universe, en)[0].text).toBe("Ana and Rui have never appeared in the same chapter.");
  });

  it("gives the world's size over its written chapters only, the total over all", () => {
    const universe = testUniverse({ chapters: chaptersOf(1000, 0, 500, 1) });
    expect(buildMilestones(universe, en).find((milestone) => milestone.id === "world-size")).toEqual({
      id: "world-size",
      text: "Your world already holds 1,501 words across 3 chapters, averaging 500 per chapter.",
      shareText: "1,501 words written, across 3 chapters.",
    });
    expect(milestoneIds(testUniverse({ chapters: chaptersOf(1000, 0) }))).toEqual([]);
  });

  it("names the most populated category only beside another populated one", () => {
    const category = (id: string, name: string) => ({ id, name, color: "blue", createdAt: "2025-01-01T00:00:00.000Z" });
    const entities = (count: number, categoryId: string): Entity[] =>
      Array.from({ length: count }, (_, index) => testEntity(`${categoryId}${index}`, `${categoryId}${index}`, { categoryId }));
    const alone = testUniverse({
      categories: [category("places", "Lugares"), category("things", "Objetos")],
      entities: entities(5, "places"),
    });
    expect(milestoneIds(alone)).toEqual([]);
    const two = testUniverse({
      categories: [category("places", "Lugares"), category("things", "Objetos")],
      entities: [...entities(1, "places"), ...entities(3, "things")],
    });
    expect(buildMilestones(two, en)).toEqual([
      {
        id: "top-category",
        text: "Objetos is the most populated category in your world, with 3 entries.",
        shareText: "3 entries in Objetos — the most populated category of this story.",
      },
    ]);
  });
});

describe("activeDaysInWindow", () => {
  it("counts today and the 29 days before it that have words above 0", () => {
    const now = new Date(2025, 2, 31, 23, 59);
    const dailyWords = {
      "2025-03-31": 10,
      "2025-03-02": 5,
      "2025-03-01": 7,
      "2025-03-20": 0,
      "2025-03-21": -4,
      "2025-04-01": 9,
    };
    // 2 March is the 30th day counting today; 1 March is outside the window.
    expect(activeDaysInWindow(dailyWords, now)).toBe(2);
    expect(activeDaysInWindow({}, now)).toBe(0);
  });
});
