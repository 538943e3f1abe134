// Half of a long document's text can be its snapshots: a few long Base64 texts that need no unescaping. They are
// cut out of the text by position, each string a slice of it, and only the rest goes through the JSON reader.

const SNAPSHOTS_KEY = '"versionSnapshots"';
// Anything a JSON string must escape: where one of these is in a snapshot's string, the reader reads it all.
const NEEDS_READER = /[\u0000-\u001f\\]/;
const isSpace = (char: string) => char === " " || char === "\n" || char === "\r" || char === "\t";

interface HeldSnapshots {
  /** The text with the snapshot list replaced by `marker`, a string that no document holds. */
  rest: string;
  marker: string;
  snapshots: Record<string, string>[];
}

/** A reader over the snapshot list: null from any step where the list is not one of flat objects of plain strings. */
class ListReader {
  constructor(
    private readonly text: string,
    public at: number,
  ) {}

  skipSpace() {
    while (isSpace(this.text[this.at])) this.at++;
  }

  take(char: string): boolean {
    this.skipSpace();
    if (this.text[this.at] !== char) return false;
    this.at++;
    return true;
  }

  plainString(): string | null {
    if (!this.take('"')) return null;
    const end = this.text.indexOf('"', this.at);
    if (end < 0) return null;
    const value = this.text.slice(this.at, end);
    if (NEEDS_READER.test(value)) return null;
    this.at = end + 1;
    return value;
  }

  snapshot(): Record<string, string> | null {
    const record: Record<string, string> = {};
    if (!this.take("{")) return null;
    if (this.take("}")) return record;
    do {
      const key = this.plainString();
      if (key === null || key === "__proto__" || !this.take(":")) return null;
      const value = this.plainString();
      if (value === null) return null;
      record[key] = value;
    } while (this.take(","));
    return this.take("}") ? record : null;
  }

  list(): Record<string, string>[] | null {
    const snapshots: Record<string, string>[] = [];
    if (!this.take("[")) return null;
    if (this.take("]")) return snapshots;
    do {
      const snapshot = this.snapshot();
      if (snapshot === null) return null;
      snapshots.push(snapshot);
    } while (this.take(","));
    return this.take("]") ? snapshots : null;
  }
}

function heldSnapshots(text: string): HeldSnapshots | null {
  const keyAt = text.indexOf(SNAPSHOTS_KEY);
  if (keyAt < 0) return null;
  const reader = new ListReader(text, keyAt + SNAPSHOTS_KEY.length);
  if (!reader.take(":")) return null;
  const snapshots = reader.list();
  if (snapshots === null) return null;
  const marker = `\u0000held snapshots ${Math.random()}`;
  const rest = `${text.slice(0, keyAt)}${SNAPSHOTS_KEY}:${JSON.stringify(marker)}${text.slice(reader.at)}`;
  return { rest, marker, snapshots };
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * `JSON.parse(text)` of a document or autosave text, its value and its failures alike, but with the universe's
 * snapshot list read by position: its strings are slices of the text, not copies made by the JSON reader.
 */
export function parseDocumentJson(text: string): unknown {
  const held = heldSnapshots(text);
  if (held === null) return JSON.parse(text);
  let file: unknown;
  try {
    file = JSON.parse(held.rest);
  } catch {
    return JSON.parse(text);
  }
  // The cut was the universe's own list only when the marker came out where the list stood.
  if (!isRecord(file) || !isRecord(file.universe) || file.universe.versionSnapshots !== held.marker) return JSON.parse(text);
  file.universe.versionSnapshots = held.snapshots;
  return file;
}
