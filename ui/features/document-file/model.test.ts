import { describe, expect, it } from "vitest";
import { testChapter, testUniverse } from "../universe/testUniverse";
import {
  compareVersions,
  displayNameFromPath,
  isNewerVersion,
  parseAutosaveFile,
  parseDocumentFile,
  serializeAutosaveFile,
  serializeDocumentFile,
  proposedSavePath,
  suggestedFileName,
} from "./model";

const TINY = testUniverse({ id: "u", name: 'Atlas "1"/ç', categories: [], createdAt: "c", updatedAt: "u" });

describe("serializeDocumentFile", () => {
  it("writes two-space JSON in record order, empty lists closed at once, no final line break", () => {
    expect(serializeDocumentFile({ ...TINY, writingStats: { dailyWords: {}, lastKnownTotal: 0 } })).toBe(
      [
        "{",
        '  "schemaVersion": 1,',
        '  "appVersion": "1.9.0",',
        '  "universe": {',
        '    "id": "u",',
        '    "name": "Atlas \\"1\\"/ç",',
        '    "categories": [],',
        '    "entities": [],',
        '    "chapters": [],',
        '    "tags": [],',
        '    "createdAt": "c",',
        '    "updatedAt": "u",',
        '    "writingStats": {',
        '      "dailyWords": {},',
        '      "lastKnownTotal": 0',
        "    }",
        "  }",
        "}",
      ].join("\n"),
    );
  });

  it("reads back as the same universe, key order included", () => {
    const universe = testUniverse({ chapters: [testChapter("c1", undefined, { reviewed: true })] });
    const read = parseDocumentFile(serializeDocumentFile(universe)).universe;
    expect(JSON.stringify(read)).toBe(JSON.stringify(universe));
  });
});

describe("serializeAutosaveFile", () => {
  it("writes one line of compact JSON with the schema version and the universe only", () => {
    const text = serializeAutosaveFile(TINY);
    expect(text).toBe(JSON.stringify({ schemaVersion: 1, universe: TINY }));
    expect(text).not.toContain("\n");
    expect(parseAutosaveFile(text)).toEqual(TINY);
  });
});

describe("parseDocumentFile", () => {
  const withUniverse = (universe: unknown) => JSON.stringify({ schemaVersion: 1, universe });
  const { chapters: _chapters, ...withoutChapters } = TINY;

  it.each([
    ["schema version 2", JSON.stringify({ schemaVersion: 2, universe: TINY }), "Versão de arquivo não suportada: 2"],
    [
      "schema version as text",
      JSON.stringify({ schemaVersion: "1", universe: TINY }),
      'Versão de arquivo não suportada: "1" (não é um número)',
    ],
    [
      "schema version as a list",
      JSON.stringify({ schemaVersion: [1], universe: TINY }),
      "Versão de arquivo não suportada: [1] (não é um número)",
    ],
    ["no schema version", JSON.stringify({ universe: TINY }), "Versão de arquivo não suportada: undefined"],
    ["the text null", "null", "Versão de arquivo não suportada: undefined"],
    ["a list", "[1]", "Versão de arquivo não suportada: undefined"],
    ["no universe", JSON.stringify({ schemaVersion: 1 }), "Estrutura de arquivo não suportada: universe"],
    ["a universe without chapters", withUniverse(withoutChapters), "Estrutura de arquivo não suportada: universe.chapters"],
    ["a numeric id", withUniverse({ ...TINY, id: 7 }), "Estrutura de arquivo não suportada: universe.id"],
    ["tags that are no list", withUniverse({ ...TINY, tags: {} }), "Estrutura de arquivo não suportada: universe.tags"],
  ])("refuses %s", (_, text, message) => {
    expect(() => parseDocumentFile(text)).toThrow(new Error(message));
  });

  it("fails with the JSON reader's error on a text that is not JSON", () => {
    expect(() => parseDocumentFile("{")).toThrow(SyntaxError);
  });

  it("keeps what it does not check as it was read", () => {
    const text = JSON.stringify({ schemaVersion: 1, appVersion: 3, universe: { ...TINY, extra: { b: 1, a: 2 } } });
    expect(parseDocumentFile(text)).toEqual(JSON.parse(text));
  });
});

describe("compareVersions", () => {
  it.each([
    ["1.10.0", "1.9.0", 1],
    ["1.9.0", "1.10.0", -1],
    ["2.0.0-beta", "2.0.0", 0],
    ["2.0.0+build.7", "2.0.0", 0],
    ["1.9", "1.9.0", 0],
    [" 1.2x.3 ", "1.2.3", 0],
    ["v2", "0", 0],
    ["1. 4", "1.4", 0],
  ])("%s against %s has the sign %d", (first, second, sign) => {
    expect(Math.sign(compareVersions(first, second))).toBe(sign);
  });

  it.each([
    ["1.10.0", true],
    ["1.9.0", false],
    ["1.8.9", false],
    ["", false],
    [undefined, false],
    [2, false],
  ])("a file from %s is newer than 1.9.0: %s", (fileVersion, newer) => {
    expect(isNewerVersion(fileVersion, "1.9.0")).toBe(newer);
  });
});

describe("file names", () => {
  it.each([
    ["a/b:c", "a_b_c.fabulano"],
    ['\\*?"<>|', "_______.fabulano"],
    ["  Atlas  ", "Atlas.fabulano"],
    ["   ", "fabulano.fabulano"],
    ["Atlas (cópia)", "Atlas (cópia).fabulano"],
    ["Vale\vdas\u0000 Nuvens\u007f\t", "Vale das Nuvens.fabulano"],
    ["Ilha de\tSal", "Ilha de Sal.fabulano"],
    ["\u001b\n", "fabulano.fabulano"],
  ])("proposes %j as %j", (name, fileName) => {
    expect(suggestedFileName(name)).toBe(fileName);
  });

  it.each([
    ["Atlas.fabulano", null, "Atlas.fabulano"],
    ["Atlas (cópia).fabulano", "/home/ana/livros/Atlas.fabulano", "/home/ana/livros/Atlas (cópia).fabulano"],
    ["Atlas.fabulano", "/Atlas.fabulano", "/Atlas.fabulano"],
  ])("hands the save dialog %j beside %j as %j", (fileName, openPath, proposed) => {
    expect(proposedSavePath(fileName, openPath)).toBe(proposed);
  });

  it.each([
    ["/x/Meu%20Mundo.fabulano.json", "Meu Mundo"],
    ["C:\\w\\Mapa.json", "Mapa"],
    ["/x/Atlas.fabulano", "Atlas"],
    ["/x/notas.txt", "notas.txt"],
    ["/x/.fabulano", ".fabulano"],
    ["/x/100%.fabulano", "100%"],
    ["/x%2FAtlas.fabulano", "Atlas"],
  ])("names %j %j", (path, name) => {
    expect(displayNameFromPath(path)).toBe(name);
  });
});
