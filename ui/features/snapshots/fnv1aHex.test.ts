// @vitest-environment node
import { describe, expect, it } from "vitest";
import { fnv1aHex, fnv1aHexInSteps } from "./fnv1aHex";

describe("fnv1aHex", () => {
  it.each([
    ["", "811c9dc5"],
    ["a", "e40c292c"],
    ["abc", "1a47e90b"],
    // Whole UTF-16 units: byte-wise FNV-1a over UTF-8 would give 189ddf4f.
    ["ç", "620b5c86"],
    ["😀", "cb31c4b8"],
    // No leading zeros.
    ["akd", "d368b73"],
  ])("of %j is %s", async (input, expected) => {
    expect(fnv1aHex(input)).toBe(expected);
    expect(await fnv1aHexInSteps(input)).toBe(expected);
  });

  it("hashes a text of several steps as one", async () => {
    const long = "ção 😀 ".repeat(1_500_000);
    expect(await fnv1aHexInSteps(long)).toBe(fnv1aHex(long));
  });
});
