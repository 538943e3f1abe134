// Universe texts go into Markdown as text: nothing a writer typed may turn into emphasis, links, HTML,
// headings or lists.

const INLINE_MARKUP = /[\\`*_[\]<>]|&(?=#?\w+;)/g;
// At a line's start (after up to three spaces): headings, list markers, setext underlines, ordered markers.
const LINE_START_MARKUP = /^( {0,3})([#+=-]|\d+(?=[.)]))/gm;

/** The text with a backslash before every character that would start inline markup or HTML. */
export function escapeMarkdown(text: string): string {
  return text.replace(INLINE_MARKUP, (character) => `\\${character}`);
}

/**
 * Escapes what would make a block of its own at the start of a line: "#", "-", "+", "=" and the dot or
 * parenthesis after digits ("1." stays a number, not a list).
 */
export function escapeLineStarts(markdown: string): string {
  return markdown.replace(LINE_START_MARKUP, (_match, indent: string, marker: string) =>
    /\d/.test(marker[0]) ? `${indent}${marker}\\` : `${indent}\\${marker}`,
  );
}

/** A plain universe text (a name, a title, a summary) as Markdown text. */
export function escapeMarkdownText(text: string): string {
  return escapeLineStarts(escapeMarkdown(text));
}

/** Heading text: a closing run of "#" would be read as the heading's end marker. */
export function escapeHeadingText(text: string): string {
  return escapeMarkdownText(text.replace(/\s+/g, " ")).replace(/(^|\s)(#+)\s*$/, "$1\\$2");
}
