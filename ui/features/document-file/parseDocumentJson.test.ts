import { afterEach, describe, expect, it, vi } from "vitest";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { parseAutosaveFile, parseDocumentFile, serializeAutosaveFile, serializeDocumentFile } from "./model";
import { parseDocumentJson } from "./parseDocumentJson";

const SNAPSHOTS = [
  { timestamp: "2025-01-01T00:00:00.000Z", contentHash: "1a2b", data: "eJyrVkrOz0nNzVGyUqpWSslMSy3KTM5ILUpVqlWqBQCW0Qon" },
  { timestamp: "2025-01-02T00:00:00.000Z", contentHash: "3c4d", data: "eJwrSS0uUcjMS8nPUwIAH3kEtA==" },
];
const universe = testUniverse({ chapters: [testChapter("c1")], versionSnapshots: SNAPSHOTS });
const inUniverse = (snapshots: string) => `{"schemaVersion":1,"universe":{"id":"u","name":"A","versionSnapshots":${snapshots}}}`;

const TEXTS: [string, string][] = [
  ["a document file", serializeDocumentFile(universe)],
  ["an autosave file", serializeAutosaveFile(universe)],
  ["spaces of every kind around the list", inUniverse(' \t\r\n[ { "data" : "eJw=" , "x":"y" } ,{ } ] ')],
  ["an empty list", inUniverse("[]")],
  ["escapes in a snapshot", inUniverse('[{"data":"a\\u0041\\"b"}]')],
  ["a number in a snapshot", inUniverse('[{"data":"eJw=","size":3}]')],
  ["a key given twice", inUniverse('[{"data":"a","data":"b"}]')],
  ["a key that names the prototype", inUniverse('[{"__proto__":"x"}]')],
  [
    "the key inside a chapter text first",
    `{"universe":{"chapters":[{"t":"\\"versionSnapshots\\":[{\\"data\\":\\"x\\"}]"}],"versionSnapshots":[{"data":"y"}]}}`,
  ],
  [
    "the key ending another key first",
    `{"universe":{"chapters":[{"x\\"versionSnapshots":[{"data":"x"}]}],"versionSnapshots":[{"data":"y"}]}}`,
  ],
  ["the key outside the universe", '{"versionSnapshots":[{"data":"x"}],"universe":{"id":"u"}}'],
  ["the key given twice in the universe", inUniverse('[{"data":"a"}],"versionSnapshots":[{"data":"b"}]')],
  ["no snapshots", serializeDocumentFile(testUniverse())],
];

const FAILING: [string, string][] = [
  ["a list left open", inUniverse('[{"data":"a"}')],
  ["a control character in a snapshot", inUniverse('[{"data":"a\nb"}]')],
  ["text after the document", `${inUniverse('[{"data":"a"}]')} x`],
  ["broken JSON after the list", inUniverse('[{"data":"a"}],')],
];

afterEach(() => vi.restoreAllMocks());

describe("parseDocumentJson", () => {
  it.each(TEXTS)("reads %s as JSON.parse does", (_, text) => {
    expect(JSON.stringify(parseDocumentJson(text))).toBe(JSON.stringify(JSON.parse(text)));
  });

  it.each(FAILING)("fails on %s as JSON.parse does", (_, text) => {
    let expected: unknown;
    try {
      JSON.parse(text);
    } catch (error) {
      expected = error;
    }
    expect(expected).toBeInstanceOf(SyntaxError);
    expect(() => parseDocumentJson(text)).toThrow((expected as Error).message);
  });

  it("leaves the snapshots' data out of what the JSON reader reads when a document or autosave copy opens", () => {
    const parse = vi.spyOn(JSON, "parse");
    expect(parseDocumentFile(serializeDocumentFile(universe)).universe).toEqual(universe);
    expect(parseAutosaveFile(serializeAutosaveFile(universe))).toEqual(universe);
    expect(parse).toHaveBeenCalled();
    for (const [text] of parse.mock.calls) {
      for (const snapshot of SNAPSHOTS) expect(text).not.toContain(snapshot.data);
    }
  });
});
