import { describe, expect, it } from "vitest";
import type { SharedExcerpt } from "../snapshots/SharedExcerpt";
import { testEntity, testUniverse } from "../universe/testUniverse";
import { cardFromExcerpt, entityCard, excerptLabel, milestoneCard, quoteCard } from "./cardContents";
import { sanitizeCardFileName } from "./sanitizeCardFileName";

const universe = testUniverse({
  entities: [
    testEntity("e1", "Maria", { summary: "A cartógrafa do reino." }),
    testEntity("e2", "Lugar perdido", { categoryId: "gone" }),
  ],
});

const excerpt = (parts: Partial<SharedExcerpt>): SharedExcerpt => ({
  id: "x1",
  text: "Maria",
  kind: "quote",
  shareCount: 1,
  firstSharedAt: "2025-01-01T00:00:00.000Z",
  lastSharedAt: "2025-01-01T00:00:00.000Z",
  ...parts,
});

describe("card contents", () => {
  it.each([
    ["Atlas", "Prólogo", "Atlas · Prólogo"],
    ["Atlas", "", "Atlas"],
    ["", "Prólogo", "Prólogo"],
    ["", "", ""],
  ])("a quote from %j, chapter %j, is attributed %j", (name, title, attribution) => {
    expect(quoteCard(" Era\numa vez ", { name }, title)).toEqual({ kind: "quote", body: "Era uma vez", attribution });
  });

  it("shows an entity under its category, in its colour, attributed to its summary", () => {
    expect(entityCard(universe.entities[0], universe)).toEqual({
      kind: "entity",
      eyebrow: "Personagem",
      body: "Maria",
      attribution: "A cartógrafa do reino.",
      categoryColor: "red",
      sourceId: "e1",
    });
  });

  it.each([
    ["empty", ""],
    ["blank after trimming", " \n\t "],
  ])("attributes an entity whose summary is %s to the universe", (_, summary) => {
    expect(entityCard(testEntity("e1", "Maria", { summary }), universe).attribution).toBe("Atlas");
  });

  it("gives an entity of an unknown category no eyebrow and no colour, and shortens its summary to 160", () => {
    const card = entityCard(testEntity("e2", "Lugar", { categoryId: "gone", summary: "palavra ".repeat(40) }), universe);
    expect(card).not.toHaveProperty("eyebrow");
    expect(card).not.toHaveProperty("categoryColor");
    expect(card.attribution?.length).toBeLessThanOrEqual(161);
    expect(card.attribution?.endsWith("…")).toBe(true);
  });

  it("shortens a milestone to 200 characters and attributes it to the universe", () => {
    const card = milestoneCard("palavra ".repeat(40), universe);
    expect(card.kind).toBe("milestone");
    expect(card.body.length).toBeLessThanOrEqual(201);
    expect(card.attribution).toBe("Atlas");
  });

  it.each([
    [
      "an entity by its id, as it is now",
      { kind: "entity", text: "Old name", sourceId: "e1" },
      entityCard(universe.entities[0], universe),
    ],
    ["an entity by its name without an id", { kind: "entity", text: "Maria" }, entityCard(universe.entities[0], universe)],
    [
      "an entity that is gone",
      { kind: "entity", text: "Ninguém", sourceId: "e9" },
      { kind: "entity", body: "Ninguém", attribution: "Atlas" },
    ],
    ["a milestone", { kind: "milestone", text: "Marco" }, { kind: "milestone", body: "Marco", attribution: "Atlas" }],
    [
      "a quote with its saved attribution",
      { text: "Era", sourceTitle: "Atlas · Prólogo" },
      { kind: "quote", body: "Era", attribution: "Atlas · Prólogo" },
    ],
    [
      "a quote saved without an attribution line",
      { text: "Era", sourceTitle: "" },
      { kind: "quote", body: "Era", attribution: "" },
    ],
    ["a quote without a source title", { text: "Era" }, { kind: "quote", body: "Era", attribution: "Atlas" }],
  ] as const)("rebuilds %s", (_, parts, card) => {
    expect(cardFromExcerpt(excerpt(parts), universe)).toEqual(card);
  });

  it.each([
    [{ kind: "entity", text: "Maria", sourceTitle: "Personagem" }, "Personagem · Maria"],
    [{ kind: "entity", text: "Maria" }, "Maria"],
    [{ kind: "milestone", text: "Marco" }, "Marco"],
    [{ kind: "quote", text: "Era uma vez" }, "“Era uma vez”"],
  ] as const)("labels %j as %j", (parts, label) => {
    expect(excerptLabel(excerpt(parts))).toBe(label);
  });

  it.each([
    ["Atlas: mundo/novo-card", "Atlas_ mundo_novo-card"],
    ['a\\b*c?d"e<f>g|h', "a_b_c_d_e_f_g_h"],
    ["  Atlas  ", "Atlas"],
    ["   ", "fabulanos"],
    ["Vale\vdas Nuvens\u007f-card", "Vale das Nuvens-card"],
  ])("names the file of %j %j", (name, fileName) => {
    expect(sanitizeCardFileName(name)).toBe(fileName);
  });
});
