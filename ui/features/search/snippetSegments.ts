import { highlightSegments, type SearchSegment } from "./highlightSegments";
import type { MatchRange } from "./MatchRange";

/** Characters of a passage shown on each side of its first match. */
export const SNIPPET_CONTEXT = 60;

const ELLIPSIS = "…";

/**
 * The excerpt of a passage around its first match, with "…" where text is left out. Only ranges wholly
 * inside the excerpt are highlighted.
 */
export function snippetSegments(text: string, ranges: readonly MatchRange[]): SearchSegment[] {
  const [first] = [...ranges].sort((one, other) => one[0] - other[0]);
  const windowStart = Math.max(0, first[0] - SNIPPET_CONTEXT);
  const windowEnd = Math.min(text.length, first[1] + SNIPPET_CONTEXT);
  const prefix = windowStart > 0 ? ELLIPSIS : "";
  const suffix = windowEnd < text.length ? ELLIPSIS : "";
  const shift = prefix.length - windowStart;
  const kept = ranges
    .filter(([start, end]) => start >= windowStart && end < windowEnd)
    .map(([start, end]): MatchRange => [start + shift, end + shift]);
  return highlightSegments(prefix + text.slice(windowStart, windowEnd) + suffix, kept);
}
