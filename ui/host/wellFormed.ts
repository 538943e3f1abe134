// The host reads UTF-8, and both of its JSON readers refuse the escape JSON.stringify writes for half of a
// surrogate pair without its other half (a hand-edited document, a text cut by UTF-16 length); a request header
// cannot carry one at all. Everything the page sends is made well-formed here: each lone half becomes U+FFFD.

// The web view's own well-formedness check and repair (ES2024); the TypeScript library named here predates it.
type CheckedString = string & { isWellFormed(): boolean; toWellFormed(): string };

/** The text with every lone surrogate half replaced by U+FFFD; the same text when it holds none. */
export function wellFormed(text: string): string {
  const own = text as CheckedString;
  return own.isWellFormed() ? text : own.toWellFormed();
}

const hasIllFormedKey = (record: object) => Object.keys(record).some((key) => wellFormed(key) !== key);

/** A replacer for JSON.stringify that writes every text and every key of a record well-formed. */
export function wellFormedJson(_key: string, value: unknown): unknown {
  if (typeof value === "string") return wellFormed(value);
  if (typeof value !== "object" || value === null || Array.isArray(value) || ArrayBuffer.isView(value)) return value;
  if (!hasIllFormedKey(value)) return value;
  return Object.fromEntries(Object.entries(value).map(([key, item]) => [wellFormed(key), item]));
}
