import { describe, expect, it } from "vitest";
import { SHOWN_NAME_LENGTH, shownName } from "./shownName";

describe("shownName", () => {
  it.each([
    ["a short name", "Estrela do Norte", 4, "Estr…"],
    ["a name of the bound", "Nor", 3, "Nor"],
    ["an empty name", "", 3, ""],
    ["a cut that would split a pair", "ab😀c", 3, "ab…"],
    ["a pair kept whole before the cut", "ab😀c", 4, "ab😀…"],
    ["a lone first half at the cut", "ab\ud83dcd", 3, "ab…"],
  ])("%s", (_, name, maxLength, expected) => {
    expect(shownName(name, maxLength)).toBe(expected);
  });

  it("keeps a name of a few hundred characters whole and cuts one of megabytes to the bound", () => {
    const long = "Estrela do Norte ".repeat(30);
    expect(shownName(long)).toBe(long);
    const huge = "😀".repeat(2 ** 20);
    const shown = shownName(huge);
    expect(shown.length).toBeLessThanOrEqual(SHOWN_NAME_LENGTH + 1);
    expect(shown).toBe(`${"😀".repeat(SHOWN_NAME_LENGTH / 2)}…`);
  });
});
