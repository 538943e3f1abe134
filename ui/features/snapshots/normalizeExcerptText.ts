/** The text with every whitespace run turned into one space and trimmed; JavaScript's \s is the whitespace set. */
export function collapseWhitespace(text: string): string {
  return text.replace(/\s+/g, " ").trim();
}

/** The key two shares are matched on: collapsed whitespace and locale-independent lower case. */
export function normalizeExcerptText(text: string): string {
  return collapseWhitespace(text).toLowerCase();
}
