import { addressesOf, type FoundAddress } from "../shared/textAddresses";

// Universe texts go into Markdown as text: nothing a writer typed may turn into emphasis, links, HTML,
// strike-through, tables, headings, lists or code blocks.

const INLINE_MARKUP = /[\\`*_[\]<>~|]|&(?=#?\w+;)/g;
const HAS_INLINE_MARKUP = new RegExp(INLINE_MARKUP.source);
// At a line's start (after up to three spaces): headings, list markers, setext underlines, ordered markers.
const LINE_START_MARKUP = /^( {0,3})([#+=-]|\d+(?=[.)]))/gm;
// The same for a text of one line, which has one line start only: a search that stops at the first place.
const FIRST_LINE_START_MARKUP = new RegExp(LINE_START_MARKUP.source);
/**
 * Whether the text holds what ends a line for "^" in a multiline search. The web view looks for one
 * character at a time two to three times faster than a search for a class of the four.
 */
export function holdsLineTerminator(text: string): boolean {
  return text.includes("\n") || text.includes("\r") || text.includes("\u2028") || text.includes("\u2029");
}

/** Whether the text holds a character that would start inline markup or HTML. */
export function holdsInlineMarkup(text: string): boolean {
  return HAS_INLINE_MARKUP.test(text);
}

/** The text with a backslash before every character that would start inline markup or HTML. */
export function escapeMarkdown(text: string): string {
  return text.replace(INLINE_MARKUP, "\\$&");
}

// What CommonMark takes as an autolink between angle brackets: an address with a scheme, or an e-mail address.
const URI_AUTOLINK = /^[A-Za-z][A-Za-z0-9+.-]{1,31}:[^\s<>\u0000-\u001F]*$/;
const EMAIL_AUTOLINK =
  /^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$/;
const HAS_SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*:/;
const WEB_ADDRESS = /^www\./i;
// What makes a GitHub-flavoured reader start a link of its own inside a link's text: a scheme's colon, the
// "@" of an e-mail address and the dot after "www".
const AUTOLINK_START = /[:@]|(?<=www)\./gi;

/** A link whose text shows the address as typed; the target holds no angle bracket and no escape that ends it. */
function explicitLink(address: string, target: string): string {
  const shown = escapeMarkdown(address).replace(AUTOLINK_START, (character) => `\\${character}`);
  const destination = target.replace(/[<>]/g, encodeURIComponent).replace(/\\|&(?=#?\w+;)/g, (character) => `\\${character}`);
  return `[${shown}](<${destination}>)`;
}

/**
 * An address as the reader shows and links it whole: an autolink between angle brackets where one can hold
 * it, else a link with the address as its text; a host name without "www" (a file name such as
 * "notes_v2.md") is no address to readers and is written as text.
 */
function addressToMarkdown({ type, value }: FoundAddress): string {
  if (type === "email") return EMAIL_AUTOLINK.test(value) ? `<${value}>` : explicitLink(value, `mailto:${value}`);
  if (HAS_SCHEME.test(value)) return URI_AUTOLINK.test(value) ? `<${value}>` : explicitLink(value, value);
  return WEB_ADDRESS.test(value) ? explicitLink(value, `http://${value}`) : escapeMarkdown(value);
}

/**
 * Chapter text: escaped as `escapeMarkdown` does, except the web and e-mail addresses in it, which an escape
 * would cut ("ana\\_lima@…" links to "lima@…") and which are written as links (`addressToMarkdown`).
 */
export function escapeChapterText(text: string): string {
  // Looking for addresses is slow; a text with nothing to escape is written as it stands anyway.
  if (!holdsInlineMarkup(text)) return text;
  let written = "";
  let from = 0;
  for (const address of addressesOf(text)) {
    written += escapeMarkdown(text.slice(from, address.start)) + addressToMarkdown(address);
    from = address.end;
  }
  return written + escapeMarkdown(text.slice(from));
}

/**
 * Escapes what would make a block of its own at the start of a line: "#", "-", "+", "=" and the dot or
 * parenthesis after digits ("1." stays a number, not a list).
 */
export function escapeLineStarts(markdown: string, multiline = holdsLineTerminator(markdown)): string {
  return markdown.replace(multiline ? LINE_START_MARKUP : FIRST_LINE_START_MARKUP, (_match, indent: string, marker: string) =>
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
