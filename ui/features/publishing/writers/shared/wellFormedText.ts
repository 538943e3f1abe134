// Every text a book writer hands on (to the host's builders or into a Markdown file) follows one rule, so
// the four formats print the same characters:
// - half of a surrogate pair without its other half (a hand-edited document, another program's file)
//   becomes U+FFFD: a character was there and is lost, and the reader sees where;
// - control characters other than tab, line feed and carriage return, and the non-characters U+FFFE and
//   U+FFFF, are dropped: they show nothing, XML forbids them and a Markdown file holding them reads as binary.
// Written without lookbehind: the web view's regular-expression compiler runs those slowly, and every text
// of a book passes through here.
const MAYBE_ODD = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uD800-\uDFFF\uFFFE\uFFFF]/;
const DROPPED = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]/;
const REPLACEMENT_CHARACTER = "\uFFFD";

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

/** The text with lone surrogates replaced by U+FFFD and invisible control characters dropped. */
export function wellFormedText(text: string): string {
  if (!MAYBE_ODD.test(text)) return text;
  let kept = "";
  for (let index = 0; index < text.length; index++) {
    const code = text.charCodeAt(index);
    if (isHighSurrogate(code) && isLowSurrogate(text.charCodeAt(index + 1))) {
      kept += text[index] + text[index + 1];
      index++;
    } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
      kept += REPLACEMENT_CHARACTER;
    } else if (!DROPPED.test(text[index])) {
      kept += text[index];
    }
  }
  return kept;
}

/**
 * The value with `wellFormedText` applied to every text inside it, at any depth of lists and records; byte
 * arrays are left alone. Lists and records that hold no changed text are answered as they are, so a
 * request that reuses a universe's own lists never changes them.
 */
export function withWellFormedTexts<Value>(value: Value): Value {
  if (typeof value === "string") return wellFormedText(value) as Value;
  if (Array.isArray(value)) {
    let changed: unknown[] | undefined;
    value.forEach((item, index) => {
      const clean = withWellFormedTexts(item);
      if (clean !== item) (changed ??= value.slice())[index] = clean;
    });
    return (changed ?? value) as Value;
  }
  if (value === null || typeof value !== "object" || ArrayBuffer.isView(value)) return value;
  let changed: Record<string, unknown> | undefined;
  for (const [key, item] of Object.entries(value)) {
    const clean = withWellFormedTexts(item);
    if (clean !== item) (changed ??= { ...(value as Record<string, unknown>) })[key] = clean;
  }
  return (changed ?? value) as Value;
}
