import Fuse from "fuse.js";
import { describe, expect, it } from "vitest";
import { SEARCH_OPTIONS } from "./searchIndexes";
import { TypedBitapSearch } from "./TypedBitapSearch";

// A small alphabet makes near misses common, so every error level and the piece check get exercised.
const ALPHABET = "abcaé A";

function randomSource(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

function randomText(random: () => number, length: number) {
  return Array.from({ length }, () => ALPHABET[Math.floor(random() * ALPHABET.length)]).join("");
}

describe("TypedBitapSearch", () => {
  it.each([1, 2])("finds what fuse's own bitap finds (minimum match length %i)", (minMatchCharLength) => {
    const random = randomSource(minMatchCharLength);
    const options = { ...SEARCH_OPTIONS, minMatchCharLength };
    for (let trial = 0; trial < 3000; trial++) {
      const pattern = randomText(random, 1 + Math.floor(random() * (trial % 10 === 0 ? 45 : 9))).trim() || "a";
      const text = trial % 50 === 0 ? pattern.toUpperCase() : randomText(random, Math.floor(random() * 120));
      const ours = new TypedBitapSearch(pattern, options).searchIn(text);
      const fuses = Fuse.match(pattern, text, options);
      expect({ pattern, text, ...ours }).toEqual({ pattern, text, ...fuses });
    }
  });
});
