// The markup characters of XML texts. What XML forbids never reaches here: every writer's output passes
// through `cleanText` when its book is made.
const TEXT_SPECIALS = /[&<>]/g;
const ATTRIBUTE_SPECIALS = /[&<>"]/g;
const ENTITIES: Readonly<Record<string, string>> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

function escaped(text: string, specials: RegExp): string {
  specials.lastIndex = 0;
  return specials.test(text) ? text.replace(specials, (character) => ENTITIES[character]) : text;
}

/** Text for element content: & < > escaped. */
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
