import { describe, expect, it } from "vitest";
import { testChapter, testUniverse } from "../features/universe/testUniverse";
import { chapterToResume, type OpenDocument } from "./chapterToResume";

const chapters = [
  testChapter("b", undefined, { order: 1, updatedAt: "2026-03-01T10:00:00.000Z" }),
  testChapter("a", undefined, { order: 0, updatedAt: "2026-03-02T09:00:00.000Z" }),
];
const broughtBack: OpenDocument = { universe: testUniverse({ chapters }), filePath: null, isDirty: true };

describe("chapterToResume", () => {
  it.each<[string, OpenDocument, string | undefined]>([
    ["a world without a file brought back unsaved: its chapter written last", broughtBack, "a"],
    ["a world opened from its file", { ...broughtBack, filePath: "/a.fabulano", isDirty: false }, undefined],
    ["later work on a file brought back", { ...broughtBack, filePath: "/a.fabulano" }, undefined],
    ["a world without chapters", { ...broughtBack, universe: testUniverse() }, undefined],
    ["no world", { universe: null, filePath: null, isDirty: false }, undefined],
  ])("%s", (_, document, resumed) => {
    expect(chapterToResume(document)).toBe(resumed);
  });
});
