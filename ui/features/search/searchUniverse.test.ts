import { describe, expect, it } from "vitest";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { buildSearchIndexes, indexOver } from "./searchIndexes";
import { searchUniverse, withinCategories, type SearchResults } from "./searchUniverse";

const universe: Universe = testUniverse({
  categories: [
    { id: "people", name: "Personagem", color: "red", createdAt: "" },
    { id: "places", name: "Lugar", color: "blue", createdAt: "" },
  ],
  chapters: [
    testChapter("c-dragon", doc(paragraph(text("The dragon sleeps under "), mention("e-maria"), text(" hill."))), {
      title: "Dragon",
    }),
    testChapter("c-empty", doc(paragraph(text("   "))), { title: "Empty ação" }),
    testChapter("c-double", doc(), { title: "Pizza oxxo" }),
  ],
  entities: [
    testEntity("e-dragon", "Dragon", { categoryId: "places", summary: "A dragon of the north" }),
    testEntity("e-queen", "Dragon Queen", { summary: "   ", content: doc(paragraph(text("secretword"))) }),
    testEntity("e-maria", "Maria", { summary: "She hunts dragons.\nAlways alone." }),
    testEntity("e-x", "X", { categoryId: "places" }),
    testEntity("e-long", "Long Dragon Name Here"),
  ],
  tags: [
    { id: "t-x", name: "x-ray" },
    { id: "t-max", name: "Max" },
    { id: "t-dragon", name: "dragon" },
  ],
});

const indexes = buildSearchIndexes(universe);

/** The ids found in each block, in result order. */
function found(results: SearchResults | null) {
  if (results === null) return null;
  return {
    titles: results.titles.map((hit) => hit.item.id),
    passages: results.passages.map((hit) => hit.item.id),
    tags: results.tags.map((hit) => hit.item.id),
  };
}

describe("searchUniverse", () => {
  it.each([
    {
      why: "exact titles first, chapters before entities on equal scores, shorter titles before longer",
      query: "dragon",
      titles: ["c-dragon", "e-dragon", "e-queen", "e-long"],
      passages: ["e-dragon", "e-maria", "c-dragon"],
      tags: ["t-dragon"],
    },
    {
      why: "a mention is searched as the entity's name; an entity description is not searched",
      query: "maria",
      titles: ["e-maria"],
      passages: ["c-dragon"],
      tags: [],
    },
    { why: "diacritics are significant", query: "acao", titles: [], passages: [], tags: [] },
    { why: "the query is trimmed", query: "  ação ", titles: ["c-empty"], passages: [], tags: [] },
    {
      why: "one character finds tags holding it, titles only where it is doubled, and no one-letter title",
      query: "x",
      titles: ["c-double"],
      passages: [],
      tags: ["t-x", "t-max"],
    },
    { why: "descriptions are not searched", query: "secretword", titles: [], passages: [], tags: [] },
  ])("$why ($query)", ({ why: _why, query, ...expected }) => {
    expect(found(searchUniverse(indexes, query))).toEqual(expected);
  });

  it("searches nothing for a blank query", () => {
    expect(searchUniverse(indexes, "   ")).toBeNull();
  });

  it("reports ranges that fit the shown text, also across a line break", () => {
    const results = searchUniverse(indexes, "dragons. always")!;
    const maria = results.passages.find((hit) => hit.item.id === "e-maria")!;
    const [start, end] = maria.ranges[0];
    expect(maria.item.text.slice(start, end + 1)).toBe("dragons.\nAlways");
  });

  it("counts words split by any separator for the field-length norm", () => {
    // Stored first, but four words long once its line separators count: the two-word summary ranks first.
    const separated = testUniverse({
      entities: [
        testEntity("four", "A", { summary: "ember\u2028a\u2028b\u2028c" }),
        testEntity("two", "B", { summary: "ember ab" }),
      ],
    });
    expect(found(searchUniverse(buildSearchIndexes(separated), "ember"))!.passages).toEqual(["two", "four"]);
  });

  it("filters entity titles and passages by the selected categories, never chapters or tags", () => {
    const results = withinCategories(searchUniverse(indexes, "dragon")!, new Set(["places"]));
    expect(found(results)).toEqual({ titles: ["c-dragon", "e-dragon"], passages: ["e-dragon", "c-dragon"], tags: ["t-dragon"] });
  });
});

describe("an index in slices", () => {
  it("finds what one index over all records finds, in the same order", () => {
    const words = ["dragão", "dragon", "drag", "ração", "dragões", "a dragon here", "nada"];
    const records = Array.from({ length: 60 }, (_, index) => ({ text: `${words[index % 7]} ${words[(index * 3) % 7]}` }));
    for (const query of ["dragon", "drag", "ração", "zz"]) {
      expect(indexOver(records, "text", 2, 25).search(query)).toEqual(indexOver(records, "text", 2, Infinity).search(query));
    }
  });
});
