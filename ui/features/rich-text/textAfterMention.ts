const SPACE_BEFORE_CLOSING_PUNCTUATION = /^\s+(?=[,.;:!?%)\]}»”’…])/;

/**
 * The text that directly follows a mention, without the white space at its start when closing punctuation
 * comes next, so "Ana , disse" reads as "Ana, disse".
 */
export function textAfterMention(text: string): string {
  const space = SPACE_BEFORE_CLOSING_PUNCTUATION.exec(text);
  return space === null ? text : text.slice(space[0].length);
}
