import { describe, expect, it } from "vitest";
import { highlightSegments } from "./highlightSegments";
import type { MatchRange } from "./MatchRange";
import { snippetSegments } from "./snippetSegments";

/** Segments written compactly: highlighted text between brackets. */
function shown(segments: { text: string; highlighted: boolean }[]) {
  return segments.map((segment) => (segment.highlighted ? `[${segment.text}]` : segment.text)).join("|");
}

describe("highlightSegments", () => {
  it.each<{ why: string; text: string; ranges: MatchRange[]; expected: string }>([
    { why: "no ranges", text: "plain", ranges: [], expected: "plain" },
    { why: "an empty text", text: "", ranges: [], expected: "" },
    {
      why: "ranges in any order",
      text: "abcdef",
      ranges: [
        [4, 5],
        [0, 1],
      ],
      expected: "[ab]|cd|[ef]",
    },
    {
      why: "overlapping ranges show no character twice",
      text: "abcdef",
      ranges: [
        [1, 3],
        [2, 4],
      ],
      expected: "a|[bcd]|[e]|f",
    },
    // "İ" lower-cases to two characters, so the matcher's ranges can run past the shown text.
    { why: "a range past the end is cut to the text", text: "İzmir", ranges: [[3, 5]], expected: "İzm|[ir]" },
    {
      why: "a range wholly past the end is dropped",
      text: "İz",
      ranges: [
        [0, 0],
        [2, 2],
      ],
      expected: "[İ]|z",
    },
  ])("$why", ({ text, ranges, expected }) => {
    expect(shown(highlightSegments(text, ranges))).toBe(expected);
  });
});

describe("snippetSegments", () => {
  const word = (start: number, length: number): MatchRange => [start, start + length - 1];
  const filler = (length: number) => "x".repeat(length);

  it.each<{ why: string; text: string; ranges: MatchRange[]; expected: string }>([
    {
      why: "a match at position 60 has no leading ellipsis; 59 characters after it no trailing one",
      text: filler(60) + "word" + filler(59),
      ranges: [word(60, 4)],
      expected: `${filler(60)}|[word]|${filler(59)}`,
    },
    {
      why: "a match deeper in the text and more text after it get both ellipses",
      text: filler(61) + "word" + filler(60),
      ranges: [word(61, 4)],
      expected: `…${filler(60)}|[word]|${filler(59)}…`,
    },
    {
      why: "ranges inside the window are highlighted, one crossing its edge is not",
      text: filler(100) + "word" + filler(100),
      ranges: [word(100, 4), word(110, 2), word(160, 10)],
      expected: `…${filler(60)}|[word]|${filler(6)}|[xx]|${filler(51)}…`,
    },
    {
      why: "the window follows the first range, whatever the order given",
      text: "ab" + filler(200) + "cd",
      ranges: [word(202, 2), word(0, 2)],
      expected: `[ab]|${filler(59)}…`,
    },
  ])("$why", ({ text, ranges, expected }) => {
    expect(shown(snippetSegments(text, ranges))).toBe(expected);
  });
});
