import { describe, expect, it } from "vitest";
import { SHOWN_NAME_MAX, shownName } from "./shownName";

describe("shownName", () => {
  const filler = "a".repeat(SHOWN_NAME_MAX - 1);
  it.each([
    ["a short name", "Mira", "Mira"],
    ["a name of exactly the longest length", `${filler}b`, `${filler}b`],
    ["a longer name", `${filler}bc`, `${filler}b…`],
    ["a name whose cut would split a pair", `${filler}🐉x`, `${filler}…`],
  ])("shows %s", (_, name, shown) => {
    expect(shownName(name)).toBe(shown);
  });
});
