import type { MatchRange } from "./MatchRange";

/** A piece of a displayed text; the pieces of one text, joined, give the text. */
export interface SearchSegment {
  text: string;
  highlighted: boolean;
}

/**
 * The text in segments with the ranges highlighted. Ranges are taken as they come from the matcher, which
 * reads a lower-cased copy whose length may differ from the text's: each range is cut to the text, ranges
 * wholly past its end are dropped, and overlapping ranges never show a character twice.
 */
export function highlightSegments(text: string, ranges: readonly MatchRange[]): SearchSegment[] {
  const segments: SearchSegment[] = [];
  let cursor = 0;
  for (const [start, end] of [...ranges].sort((first, second) => first[0] - second[0])) {
    const from = Math.max(start, cursor);
    const to = Math.min(end + 1, text.length);
    if (from >= to) continue;
    if (from > cursor) segments.push({ text: text.slice(cursor, from), highlighted: false });
    segments.push({ text: text.slice(from, to), highlighted: true });
    cursor = to;
  }
  if (cursor < text.length || segments.length === 0) segments.push({ text: text.slice(cursor), highlighted: false });
  return segments;
}
