// XML 1.0 forbids most control characters, lone surrogates and U+FFFE/U+FFFF; pasted text can carry them,
// and one of them makes a whole page unreadable. They are dropped before anything enters the markup.
const XML_FORBIDDEN = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export function withoutXmlForbidden(text: string): string {
  return text.replace(XML_FORBIDDEN, "");
}

/** Text for element content: the forbidden characters dropped, then & < > escaped. */
export function escapeXmlText(text: string): string {
  return withoutXmlForbidden(text).replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
}

/** Text for an attribute value in double quotes: as element content, with the quotation mark escaped too. */
export function escapeXmlAttribute(text: string): string {
  return escapeXmlText(text).replaceAll('"', "&quot;");
}

/** An id usable as an XML name: characters outside letters, digits, "_", "." and "-" become "_". */
export function xmlNamePart(id: string): string {
  return id.replace(/[^A-Za-z0-9_.-]/g, "_");
}
