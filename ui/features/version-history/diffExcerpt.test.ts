import { describe, expect, it } from "vitest";
import { diffExcerpt, NO_TEXT_CHANGE, type DiffPiece } from "./diffExcerpt";

/** Pieces written compactly: added text as {+…}, removed text as {-…}. */
function shown(pieces: DiffPiece[]) {
  return pieces.map((piece) => (piece.added ? `{+${piece.text}}` : piece.removed ? `{-${piece.text}}` : piece.text)).join("|");
}

const wordsFrom = (first: number, last: number) =>
  Array.from({ length: last - first + 1 }, (_, index) => `w${first + index}`).join(" ");

describe("diffExcerpt", () => {
  it.each([
    {
      why: "a change of spacing alone is no change",
      before: "one  two\nthree ",
      after: " one two three",
      expected: NO_TEXT_CHANGE,
    },
    { why: "one word replaced", before: "one two three", after: "one four three", expected: "one |{-two}|{+four}| three" },
    {
      // 15 words and their spaces end in an empty piece: 31 pieces, of which the last 20 hold 9 words.
      why: "more than 20 pieces before the first change keep the last 20 after an ellipsis",
      before: `${wordsFrom(1, 15)} old`,
      after: `${wordsFrom(1, 15)} new`,
      expected: `… ${wordsFrom(7, 15)} |{-old}|{+new}`,
    },
    {
      why: "up to 20 pieces before the first change are kept whole",
      before: `${wordsFrom(1, 9)} old`,
      after: `${wordsFrom(1, 9)} new`,
      expected: `${wordsFrom(1, 9)} |{-old}|{+new}`,
    },
    {
      why: "more than 20 pieces after the last change keep the first 20 before an ellipsis",
      before: `old ${wordsFrom(1, 15)}`,
      after: `new ${wordsFrom(1, 15)}`,
      expected: `{-old}|{+new}| ${wordsFrom(1, 9)} …`,
    },
    {
      why: "the unchanged text between two changes is kept whole",
      before: `old ${wordsFrom(1, 30)} old`,
      after: `new ${wordsFrom(1, 30)} new`,
      expected: `{-old}|{+new}| ${wordsFrom(1, 30)} |{-old}|{+new}`,
    },
    { why: "an added ending", before: "one two", after: "one two three", expected: "one two |{+three}" },
  ])("$why", ({ before, after, expected }) => {
    expect(shown(diffExcerpt(before, after))).toBe(expected);
  });
});
