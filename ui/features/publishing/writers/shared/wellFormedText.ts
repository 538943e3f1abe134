// Every text a book writer hands on (to the host's builders or into a Markdown file) follows one rule, so
// the four formats print the same characters:
// - half of a surrogate pair without its other half (a hand-edited document, another program's file)
//   becomes U+FFFD: a character was there and is lost, and the reader sees where;
// - control characters other than tab, line feed and carriage return (the C0 controls, DEL and the C1
//   controls U+0080 to U+009F), and the non-characters U+FFFE and U+FFFF, are dropped: they show nothing,
//   XML forbids or discourages them and a Markdown file holding them reads as binary.
import { wellFormed } from "../../../../host/wellFormed";

const ALL_DROPPED = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u009F\uFFFE\uFFFF]/g;
// The same characters as what they are not: the web view's search for this class runs about twice as fast
// over a book's text.
const HOLDS_DROPPED = /[^\t\n\r\u0020-\u007E\u00A0-\uFFFD]/;

/** The text with lone surrogates replaced by U+FFFD and invisible control characters dropped. */
export function wellFormedText(text: string): string {
  const paired = wellFormed(text);
  return HOLDS_DROPPED.test(paired) ? paired.replace(ALL_DROPPED, "") : paired;
}

/**
 * The value with `clean` (by default `wellFormedText`) applied to every text inside it, at any depth of
 * lists and records; byte arrays are left alone. Lists and records that hold no changed text are answered
 * as they are, so a request that reuses a universe's own lists never changes them.
 */
export function withWellFormedTexts<Value>(value: Value, clean: (text: string) => string = wellFormedText): Value {
  if (typeof value === "string") return clean(value) as Value;
  if (Array.isArray(value)) {
    let changed: unknown[] | undefined;
    value.forEach((item, index) => {
      const cleaned = withWellFormedTexts(item, clean);
      if (cleaned !== item) (changed ??= value.slice())[index] = cleaned;
    });
    return (changed ?? value) as Value;
  }
  if (value === null || typeof value !== "object" || ArrayBuffer.isView(value)) return value;
  let changed: Record<string, unknown> | undefined;
  for (const [key, item] of Object.entries(value)) {
    const cleaned = withWellFormedTexts(item, clean);
    if (cleaned !== item) (changed ??= { ...(value as Record<string, unknown>) })[key] = cleaned;
  }
  return (changed ?? value) as Value;
}
