import { afterEach, describe, expect, it, vi } from "vitest";
import { en } from "./en";
import { ptBR } from "./ptBR";
import type { UiDictionary } from "./UiDictionary";

const DICTIONARIES: [string, UiDictionary][] = [
  ["en", en],
  ["pt", ptBR],
];

type Tree = { [key: string]: unknown };

/** Each leaf as its path and kind; a function's kind carries its arity, a list's its length and ids. */
function leaves(tree: unknown, path = ""): [path: string, kind: string][] {
  if (typeof tree === "string") return [[path, "text"]];
  if (typeof tree === "function") return [[path, `function of ${tree.length}`]];
  if (Array.isArray(tree)) {
    const items = tree.map((item: unknown) => (typeof item === "string" ? "text" : (item as { id: string }).id));
    return [[path, `list of ${items.join(",")}`]];
  }
  return Object.entries(tree as Tree).flatMap(([key, value]) => leaves(value, path ? `${path}.${key}` : key));
}

function leafAt(dictionary: UiDictionary, path: string): unknown {
  return path.split(".").reduce<unknown>((node, key) => (node as Tree)[key], dictionary);
}

function textOf(dictionary: UiDictionary, path: string, args: unknown[]): string {
  const leaf = leafAt(dictionary, path);
  return typeof leaf === "function" ? leaf(...args) : (leaf as string);
}

/** Every fixed text of a dictionary, list items and tour steps included. */
function fixedTexts(tree: unknown): string[] {
  if (typeof tree === "string") return [tree];
  if (tree === null || typeof tree !== "object") return [];
  return Object.values(tree).flatMap(fixedTexts);
}

describe("the two dictionaries", () => {
  it("have the same key paths in the same order, with the same kind of leaf under each", () => {
    expect(leaves(en)).toEqual(leaves(ptBR));
  });

  it("hold intlLocale and the 561 section leaves: 473 texts, 85 parameterised texts, 3 lists", () => {
    const { intlLocale: _, ...sections } = ptBR;
    const kinds = leaves(sections).map(([, kind]) => kind.split(" ")[0]);
    expect(kinds).toHaveLength(561);
    expect(kinds.filter((kind) => kind === "text")).toHaveLength(473);
    expect(kinds.filter((kind) => kind === "function")).toHaveLength(85);
    expect(kinds.filter((kind) => kind === "list")).toHaveLength(3);
  });

  it("start with intlLocale and keep the 27 sections in order", () => {
    expect(Object.keys(ptBR)).toEqual([
      "intlLocale",
      "common",
      "errors",
      "welcome",
      "topBar",
      "sidebar",
      "dialogs",
      "editor",
      "entity",
      "tags",
      "search",
      "map",
      "stats",
      "update",
      "cover",
      "settings",
      "share",
      "overview",
      "suggestions",
      "milestones",
      "epub",
      "publish",
      "category",
      "version",
      "consent",
      "onboarding",
      "help",
      "errorBoundary",
    ]);
  });

  it.each(DICTIONARIES)("%s writes the ellipsis as one character", (_, dictionary) => {
    expect(fixedTexts(dictionary).filter((text) => text.includes("..."))).toEqual([]);
  });
});

// [key path, arguments, en-US, pt-BR]
type Row = [string, unknown[], string, string];

describe("quoted texts", () => {
  // biome-ignore format: one text a row
  it.each<Row>([
    ["intlLocale", [], "en-US", "pt-BR"],
    ["common.removedEntity", [], "(deleted entity)", "(entidade removida)"],
    ["errors.duplicate", [], "Could not duplicate", "Não foi possível duplicar"],
    ["welcome.subtitle", [], "Build and organise literary universes and RPG worlds.", "Crie e organize fabulanos literários e mundos de RPG."],
    ["topBar.exportEpub", [], "Publish…", "Publicar…"],
    ["sidebar.newEntityIn", ["Lugares"], "New entry in Lugares", "Nova entidade em Lugares"],
    ["dialogs.deleteTagBody", ["magia"], 'Delete the tag "magia"? It will be removed from every chapter and entry.', 'Excluir a tag "magia"? Ela será removida de todos os capítulos e entidades.'],
    ["editor.mentionSearchAs", ["Jo", "João", 2], 'show "Jo" · link to "João" · 2 result(s)', 'exibir "Jo" · vincular a "João" · 2 resultado(s)'],
    ["search.noTagMatch", ["xyz"], 'no tag matches "xyz"', 'nenhuma tag corresponde a "xyz"'],
    ["map.openEntity", [], "Open entry →", "Abrir ficha da entidade →"],
    ["map.layingOut", [], "Laying out the map…", "Organizando o mapa…"],
    ["stats.wordsIn", ["Month"], "words · month", "palavras · month"],
    ["update.available", ["1.10.0"], "Fabulanos 1.10.0 is available.", "A versão 1.10.0 do Fabulanos já está disponível."],
    ["share.themeCategoria", [], "Category colour", "Cor da categoria"],
    ["suggestions.writeChapter", ["Prólogo"], '"Prólogo" does not have a single word in it.', '"Prólogo" está sem uma palavra sequer.'],
    ["milestones.subjectPrefix", ["personagem"], "personagem", "o personagem"],
    ["milestones.topCategoryShare", ["Personagens", 7], "7 entries in Personagens — the most populated category of this story.", "7 registros em Personagens — a categoria mais povoada desta história."],
    ["epub.tableOfContents", [], "Contents", "Sumário"],
    ["publish.savePreset", [], "＋ Save current…", "＋ Salvar atual…"],
    ["publish.readyNote", [""], "Nothing pending.", "Nada pendente."],
    ["publish.readyNote", ["title set, at least one chapter included"], "Missing: title set, at least one chapter included.", "Falta: title set, at least one chapter included."],
    ["publish.exportAction", ["Markdown"], "Export Markdown", "Exportar Markdown"],
    ["publish.rightsTemplate.edition", ["1.9.0"], "Digital edition — produced with Fabulanos 1.9.0.", "Edição digital — gerada com o Fabulanos 1.9.0."],
    ["publish.rightsTemplate.license.ccBySa", [], "Published under the Creative Commons Attribution-ShareAlike licence (CC BY-SA).", "Publicado sob a licença Creative Commons Atribuição-CompartilhaIgual (CC BY-SA)."],
    ["publish.glossaryFileSuffix", [], "glossary", "glossario"],
    ["version.wordDelta", ["−", "1,204", 1204], "−1,204 words", "−1,204 palavras"],
    ["consent.never.1", [], "The names of your chapters, entries or tags", "Nomes de capítulos, entidades ou tags"],
    ["onboarding.steps.2.body", [], 'On the page of any entry, add relationships with your own labels — "child of", "rules", "allied with". The relationship appears automatically on both sides of the link.', 'Na página de qualquer entidade, adicione relações com rótulo próprio — "filho de", "governa", "alia-se a". A relação aparece automaticamente nos dois lados do vínculo.'],
    ["errorBoundary.reload", [], "Reload", "Recarregar"],
  ])("%s %j", (path, args, english, portuguese) => {
    expect(textOf(en, path, args)).toBe(english);
    expect(textOf(ptBR, path, args)).toBe(portuguese);
  });
});

describe("counts", () => {
  // biome-ignore format: one text a row
  it.each<Row>([
    ["common.words", [1], "1 word", "1 palavra"],
    ["common.words", [0], "0 words", "0 palavras"],
    ["common.words", [1234], "1,234 words", "1.234 palavras"],
    ["common.chapters", [1], "1 chapter", "1 capítulo"],
    ["common.chapters", [1234], "1234 chapters", "1234 capítulos"],
    ["common.entities", [2], "2 entities", "2 entidades"],
    ["editor.wordCount", [1], "1 word", "1 palavra"],
    ["editor.wordCount", [12345], "12,345 words", "12.345 palavras"],
    ["dialogs.deleteCategoryWithEntities", ["X", 1], 'Deleting "X" will also delete 1 entry in it. Continue?', 'Excluir "X" também excluirá 1 entidade dessa categoria. Continuar?'],
    ["dialogs.deleteCategoryWithEntities", ["X", 1500], 'Deleting "X" will also delete 1500 entries in it. Continue?', 'Excluir "X" também excluirá 1500 entidades dessa categoria. Continuar?'],
    ["tags.taggedItems", [1], "1 item tagged with this.", "1 item marcado com esta tag."],
    ["tags.taggedItems", [0], "0 items tagged with this.", "0 itens marcados com esta tag."],
    ["map.counts", [1, 1, 1], "1 entry · 1 typed relationship · 1 mention", "1 entidade · 1 relação tipada · 1 menção"],
    ["map.counts", [0, 2, 1], "0 entries · 2 typed relationships · 1 mention", "0 entidades · 2 relações tipadas · 1 menção"],
    ["map.chapterLabel", ["Fuga", 1], "Fuga — 1 entry mentioned", "Fuga — 1 entidade citada"],
    ["stats.streak", [1], "1 day", "1 dia"],
    ["stats.streak", [0], "0 days", "0 dias"],
    ["suggestions.describeEntity", ["Ana", 1], "Ana appears in 1 chapter and still has no description.", "Ana aparece em 1 capítulo e ainda não tem descrição."],
    ["overview.progress", [12500, 4, 30], "12,500 words written · you wrote on 4 of the last 30 days", "12.500 palavras escritas · você escreveu em 4 dos últimos 30 dias"],
    ["milestones.worldSize", [12345, 3, 4115], "Your world already holds 12,345 words across 3 chapters, averaging 4,115 per chapter.", "Seu mundo já tem 12.345 palavras em 3 capítulos, uma média de 4.115 por capítulo."],
    ["publish.excludedNote", [1], "1 chapter excluded.", "1 capítulo excluído."],
    ["publish.excludedNote", [2], "2 chapters excluded.", "2 capítulos excluídos."],
    ["publish.pagesFrontMatter", [1], "1 front matter page", "1 página pré-textual"],
    ["publish.glossaryCount", [3], "Glossary: 3 entities", "Glossário: 3 entidades"],
    ["publish.printedPages", [12345], "≈ 12,345 printed pages", "≈ 12.345 páginas impressas"],
    ["publish.summaryLine", [3, 12500, "408 kB"], "3 chapters · 12,500 words · ~408 kB", "3 capítulos · 12.500 palavras · ~408 kB"],
    ["publish.summaryLine", [1, 1, "1 kB"], "1 chapter · 1 word · ~1 kB", "1 capítulo · 1 palavra · ~1 kB"],
    ["publish.fields.synopsisCount", [1200, 4000], "1,200 / 4,000", "1.200 / 4.000"],
  ])("%s %j", (path, args, english, portuguese) => {
    expect(textOf(en, path, args)).toBe(english);
    expect(textOf(ptBR, path, args)).toBe(portuguese);
  });
});

describe("update.checkNote", () => {
  afterEach(() => {
    vi.unstubAllEnvs();
    vi.resetModules();
  });

  it("names the maker's site from the build setting", async () => {
    vi.stubEnv("FABULANOS_SITE_HOST", "site.example.org");
    vi.resetModules();
    const [english, portuguese] = await Promise.all([import("./en"), import("./ptBR")]);
    expect(english.en.update.checkNote).toBe(
      "Once a day the app asks site.example.org what the latest version is. That request sends nothing about you or about what you write.",
    );
    expect(portuguese.ptBR.update.checkNote).toBe(
      "Uma vez por dia o app consulta site.example.org para saber qual é a versão mais recente. Essa consulta não envia nada sobre você nem sobre o que você escreve.",
    );
  });
});
