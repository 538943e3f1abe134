import { collapseWhitespace } from "../snapshots/normalizeExcerptText";

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;

/**
 * The text as one paragraph with single spaces, shortened to at most `max` UTF-16 code units plus "…": cut
 * at the last space when it lies after 0.6 × `max`, otherwise hard at `max`, though never between the two
 * halves of a surrogate pair.
 */
export function truncateForCard(text: string, max = 1200): string {
  const collapsed = collapseWhitespace(text);
  if (collapsed.length <= max) return collapsed;
  let cut = max;
  const lastSpace = collapsed.lastIndexOf(" ", max - 1);
  if (lastSpace > 0.6 * max) cut = lastSpace;
  else if (isHighSurrogate(collapsed.charCodeAt(max - 1))) cut = max - 1;
  return `${collapsed.slice(0, cut).trimEnd()}…`;
}
