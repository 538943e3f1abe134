// XML 1.0 forbids most control characters, lone surrogates and U+FFFE/U+FFFF; pasted text can carry them,
// and one of them makes a whole page unreadable. They are dropped before anything enters the markup.
// Written without lookbehind: the web view's regular-expression compiler runs those slowly, and every
// text of a book passes through here.
const MAYBE_FORBIDDEN = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uD800-\uDFFF\uFFFE\uFFFF]/;
const ALWAYS_FORBIDDEN = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]/;

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

export function withoutXmlForbidden(text: string): string {
  if (!MAYBE_FORBIDDEN.test(text)) return text;
  let kept = "";
  for (let index = 0; index < text.length; index++) {
    const code = text.charCodeAt(index);
    if (isHighSurrogate(code) && isLowSurrogate(text.charCodeAt(index + 1))) {
      kept += text[index] + text[index + 1];
      index++;
    } else if (!isHighSurrogate(code) && !isLowSurrogate(code) && !ALWAYS_FORBIDDEN.test(text[index])) {
      kept += text[index];
    }
  }
  return kept;
}

const TEXT_SPECIALS = /[&<>]/g;
const ATTRIBUTE_SPECIALS = /[&<>"]/g;
const ENTITIES: Readonly<Record<string, string>> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

function escaped(text: string, specials: RegExp): string {
  const clean = withoutXmlForbidden(text);
  specials.lastIndex = 0;
  return specials.test(clean) ? clean.replace(specials, (character) => ENTITIES[character]) : clean;
}

/** Text for element content: the forbidden characters dropped, then & < > escaped. */
export function escapeXmlText(text: string): string {
  return escaped(text, TEXT_SPECIALS);
}

/** Text for an attribute value in double quotes: as element content, with the quotation mark escaped too. */
export function escapeXmlAttribute(text: string): string {
  return escaped(text, ATTRIBUTE_SPECIALS);
}

/** An id usable as an XML name: characters outside letters, digits, "_", "." and "-" become "_". */
export function xmlNamePart(id: string): string {
  return id.replace(/[^A-Za-z0-9_.-]/g, "_");
}
