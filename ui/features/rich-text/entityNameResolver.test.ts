// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../i18n";
import { testEntity, testUniverse } from "../universe/testUniverse";
import { countWords } from "./countWords";
import { entityNameResolver } from "./entityNameResolver";
import { doc, mention, paragraph } from "./testDocuments";

describe("entityNameResolver", () => {
  afterEach(() => {
    LocaleStore.getState().setLocale("pt");
  });

  const universe = testUniverse({
    entities: [
      testEntity("ana", "Ana Lima"),
      testEntity("ana", "Ana Segunda"),
      testEntity("blank", ""),
      { ...testEntity("nameless", "x"), name: undefined as unknown as string },
    ],
  });

  it.each([
    ["an entity's current name", "ana", "Ana Lima"],
    ["an empty name as the empty text", "blank", ""],
    ["an entity without a name value as removed", "nameless", "(entidade removida)"],
    ["a missing entity as removed", "gone", "(entidade removida)"],
  ])("resolves %s", (_name, entityId, expected) => {
    expect(entityNameResolver(universe)(entityId)).toBe(expected);
  });

  it("keeps the removed-entity text of the language it was made in", () => {
    const madeInPortuguese = entityNameResolver(universe);
    LocaleStore.getState().setLocale("en");
    expect(madeInPortuguese("gone")).toBe("(entidade removida)");
    expect(entityNameResolver(universe)("gone")).toBe("(deleted entity)");
  });

  it.each(["pt", "en"] as const)("counts a mention of a deleted entity as two words in %s", (language) => {
    LocaleStore.getState().setLocale(language);
    expect(countWords(doc(paragraph(mention("gone"))), entityNameResolver(universe))).toBe(2);
  });

  it("follows a rename of a mentioned entity", () => {
    const mentioning = doc(paragraph(mention("ana")));
    const renamed = testUniverse({ entities: [testEntity("ana", "Ana")] });
    expect(countWords(mentioning, entityNameResolver(universe))).toBe(2);
    expect(countWords(mentioning, entityNameResolver(renamed))).toBe(1);
  });
});
