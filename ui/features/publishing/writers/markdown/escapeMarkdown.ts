import { find as findAddresses } from "linkifyjs";

// Universe texts go into Markdown as text: nothing a writer typed may turn into emphasis, links, HTML,
// strike-through, tables, headings, lists or code blocks.

const INLINE_MARKUP = /[\\`*_[\]<>~|]|&(?=#?\w+;)/g;
const HAS_INLINE_MARKUP = new RegExp(INLINE_MARKUP.source);
// At a line's start (after up to three spaces): headings, list markers, setext underlines, ordered markers.
const LINE_START_MARKUP = /^( {0,3})([#+=-]|\d+(?=[.)]))/gm;

/** The text with a backslash before every character that would start inline markup or HTML. */
export function escapeMarkdown(text: string): string {
  return text.replace(INLINE_MARKUP, (character) => `\\${character}`);
}

// What CommonMark takes as an autolink between angle brackets: an address with a scheme, or an e-mail address.
const URI_AUTOLINK = /^[A-Za-z][A-Za-z0-9+.-]{1,31}:[^\s<>\u0000-\u001F]*$/;
const EMAIL_AUTOLINK = /^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$/;

function addressToMarkdown(address: string): string {
  return URI_AUTOLINK.test(address) || EMAIL_AUTOLINK.test(address) ? `<${address}>` : address;
}

/**
 * Chapter text: escaped as `escapeMarkdown` does, except the web and e-mail addresses the editor's link rule
 * recognises, which an escape would cut ("ana\\_lima@…" links to "lima@…"). Where an escape would be needed,
 * an address with a scheme or an e-mail address becomes an autolink and one without a scheme (www.…) stays
 * as typed.
 */
export function escapeChapterText(text: string): string {
  // Looking for addresses is slow; a text with nothing to escape is written as it stands anyway.
  if (!HAS_INLINE_MARKUP.test(text)) return text;
  let written = "";
  let from = 0;
  for (const address of findAddresses(text)) {
    written += escapeMarkdown(text.slice(from, address.start)) + addressToMarkdown(address.value);
    from = address.end;
  }
  return written + escapeMarkdown(text.slice(from));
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
