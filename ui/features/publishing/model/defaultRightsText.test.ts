import { afterEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../../i18n";
import type { UniverseMetadata } from "../../universe/bookRecords";
import { testUniverse } from "../../universe/testUniverse";
import { defaultRightsText } from "./defaultRightsText";

const MAY_2024 = new Date(2024, 4, 1, 12);

function rightsText(metadata: UniverseMetadata, language: "en" | "pt" = "en"): string[] {
  LocaleStore.getState().setLocale(language);
  return defaultRightsText(testUniverse({ metadata }), "1.9.0", MAY_2024).split("\n\n");
}

afterEach(() => LocaleStore.getState().setLocale("pt"));

describe("defaultRightsText", () => {
  it.each([
    ["reserved", "en", "All rights reserved. No part of this work may be reproduced without the author's permission."],
    ["ccBy", "en", "Published under the Creative Commons Attribution licence (CC BY)."],
    ["ccByNc", "en", "Published under the Creative Commons Attribution-NonCommercial licence (CC BY-NC)."],
    ["ccBySa", "en", "Published under the Creative Commons Attribution-ShareAlike licence (CC BY-SA)."],
    ["publicDomain", "en", "This work is in the public domain."],
    ["reserved", "pt", "Todos os direitos reservados. Nenhuma parte desta obra pode ser reproduzida sem autorização do autor."],
    ["ccBy", "pt", "Publicado sob a licença Creative Commons Atribuição (CC BY)."],
    ["ccByNc", "pt", "Publicado sob a licença Creative Commons Atribuição-NãoComercial (CC BY-NC)."],
    ["ccBySa", "pt", "Publicado sob a licença Creative Commons Atribuição-CompartilhaIgual (CC BY-SA)."],
    ["publicDomain", "pt", "Esta obra está em domínio público."],
    ["cc0", "en", "All rights reserved. No part of this work may be reproduced without the author's permission."],
  ] as const)("with rights %s in %s has copyright, licence, edition and fiction note", (rights, language, sentence) => {
    const paragraphs = rightsText({ rights: rights as UniverseMetadata["rights"], author: "Ana" }, language);
    const [edition, fiction] =
      language === "en"
        ? ["Digital edition — produced with Fabulanos 1.9.0.", "This is a work of fiction."]
        : ["Edição digital — gerada com o Fabulanos 1.9.0.", "Esta é uma obra de ficção."];
    expect(paragraphs).toHaveLength(4);
    expect(paragraphs.slice(0, 3)).toEqual(["© 2024 Ana", sentence, edition]);
    expect(paragraphs[3]).toMatch(new RegExp(`^${fiction}`));
  });

  it("reads the year from the publication date and ends the copyright at the year without an author", () => {
    expect(rightsText({ publishedAt: "2023-05-01", author: "Ana" })[0]).toBe("© 2023 Ana");
    expect(rightsText({})[0]).toBe("© 2024");
  });

  it("puts the ISBN after the edition line, and the imprint after it with its variables filled", () => {
    const paragraphs = rightsText({ isbn: " 978-0 ", identifier: "uuid", publisher: " Casa {ano} " });
    expect(paragraphs.slice(2, 5)).toEqual([
      "Digital edition — produced with Fabulanos 1.9.0.",
      "ISBN  978-0",
      "Imprint: Casa 2024",
    ]);
    expect(rightsText({ identifier: "uuid" }).some((paragraph) => paragraph.startsWith("ISBN"))).toBe(false);
    expect(rightsText({ publisher: "Selo" }, "pt")).toContain("Selo: Selo");
  });
});
