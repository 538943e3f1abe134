// The one rule every text of a book follows, applied once when the book is made (`bookContext` for the
// records' plain texts, `bookBlocks` for their rich texts), so the four formats print the same characters:
// - half of a surrogate pair without its other half (a hand-edited document, another program's file)
//   becomes U+FFFD: a character was there and is lost, and the reader sees where;
// - a carriage return (alone or before a line feed), the next-line control (NEL) and the line separator
//   U+2028 end a line: each becomes one line feed;
// - the other control characters but tab (C0, DEL, C1) and the
//   non-characters U+FFFE and U+FFFF are dropped: they show nothing, XML forbids or discourages them and a
//   Markdown file holding them reads as binary. Dropped between two letters they leave a space, so the
//   words they parted stay two words; beside white space or at an end they leave nothing;
// - letters are composed (NFC): a letter followed by a combining mark is written as the one character
//   fonts draw, in every format alike.

import { wellFormed } from "../../../../host/wellFormed";

const DROPPED_RUN = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u0084\u0086-\u009F\uFFFE\uFFFF]+/g;
const LINE_ENDS = /\r\n?|[\u0085\u2028]/g;
// What needs more than composing: the rule's characters, found by what they are not (the web view's search
// for this class runs about twice as fast over a book's text).
const HOLDS_SPECIAL = /[^\t\n\u0020-\u007E\u00A0-\u2027\u2029-\uFFFD]/;
// Only text beyond ASCII can hold a letter that composes.
const BEYOND_ASCII = /[^\u0000-\u007F]/;
const WHITE_SPACE = /\s/;

function withoutDroppedControls(text: string): string {
  return text.replace(DROPPED_RUN, (run: string, offset: number) => {
    const before = text[offset - 1];
    const after = text[offset + run.length];
    const betweenWords = before !== undefined && after !== undefined && !WHITE_SPACE.test(before) && !WHITE_SPACE.test(after);
    return betweenWords ? " " : "";
  });
}

/** The text as a book prints it (see the rule above). */
export function cleanText(text: string): string {
  let clean = wellFormed(text);
  if (HOLDS_SPECIAL.test(clean)) clean = withoutDroppedControls(clean.replace(LINE_ENDS, "\n"));
  return BEYOND_ASCII.test(clean) ? clean.normalize("NFC") : clean;
}

/**
 * The value with `cleanText` applied to every text inside it, at any depth of lists and records; byte
 * arrays are left alone. Lists and records that hold no changed text are answered as they are.
 */
export function withCleanTexts<Value>(value: Value): Value {
  if (typeof value === "string") return cleanText(value) as Value;
  if (Array.isArray(value)) {
    let changed: unknown[] | undefined;
    value.forEach((item, index) => {
      const cleaned = withCleanTexts(item);
      if (cleaned !== item) (changed ??= value.slice())[index] = cleaned;
    });
    return (changed ?? value) as Value;
  }
  if (value === null || typeof value !== "object" || ArrayBuffer.isView(value)) return value;
  let changed: Record<string, unknown> | undefined;
  for (const [key, item] of Object.entries(value)) {
    const cleaned = withCleanTexts(item);
    if (cleaned !== item) (changed ??= { ...(value as Record<string, unknown>) })[key] = cleaned;
  }
  return (changed ?? value) as Value;
}
