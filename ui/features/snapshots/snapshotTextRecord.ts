import type { SnapshotPayload, SnapshotText } from "./VersionSnapshot";

const CHAPTERS_OPENING = '{"chapters":[';
const ENTITIES_OPENING = '],"entities":[';
const PAYLOAD_CLOSING = "]}";
const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;

/**
 * The record of one text, with its JSON text, cut straight out of a payload text laid out as the snapshot writer lays it out
 * (compact JSON, `{"chapters":[…],"entities":[…]}`, each record opening with its `id`), so that a history of
 * one text parses only that text out of megabytes. `undefined` when the list holds no such record. `null` when
 * the text is laid out otherwise, or the record cannot be told apart for sure: the caller then parses it whole.
 *
 * Inside a JSON string every quote is escaped, so the list openings and `{"id":` occur only in the structure
 * itself; an object under a key (a node's `attrs`) follows a colon, so only `{"id":` after `[` or `,` can begin
 * a record, and text nodes open with their `type`.
 */
export function snapshotTextRecord(
  payloadText: string,
  list: keyof SnapshotPayload,
  id: string,
): { record: SnapshotText; json: string } | undefined | null {
  if (!payloadText.startsWith(CHAPTERS_OPENING) || !payloadText.endsWith(PAYLOAD_CLOSING)) return null;
  const boundary = payloadText.indexOf(ENTITIES_OPENING);
  if (boundary < 0 || boundary !== payloadText.lastIndexOf(ENTITIES_OPENING)) return null;
  const [from, to] =
    list === "chapters"
      ? [CHAPTERS_OPENING.length - 1, boundary + 1]
      : [boundary + ENTITIES_OPENING.length - 1, payloadText.length - PAYLOAD_CLOSING.length + 1];

  const opening = `{"id":${JSON.stringify(id)}`;
  let found: number | undefined;
  for (let at = payloadText.indexOf(opening, from); at >= 0 && at < to; at = payloadText.indexOf(opening, at + 1)) {
    const before = payloadText[at - 1];
    const after = payloadText[at + opening.length];
    if ((before !== "[" && before !== ",") || (after !== "," && after !== "}")) continue;
    if (found !== undefined) return null;
    found = at;
  }
  if (found === undefined) return undefined;

  const end = objectEnd(payloadText, found);
  if (end === null || end >= to || (payloadText[end] !== "," && payloadText[end] !== "]")) return null;
  const json = payloadText.slice(found, end);
  const record = parsedTextRecord(json, id);
  return record === null ? null : { record, json };
}

/** The record that a record's JSON text holds, or null when it is not one of the text with that `id`. */
export function parsedTextRecord(json: string, id: string): SnapshotText | null {
  try {
    const record: unknown = JSON.parse(json);
    return typeof record === "object" && record !== null && (record as SnapshotText).id === id ? (record as SnapshotText) : null;
  } catch {
    return null;
  }
}

/** The index just past the JSON object that opens at `start`, or null when it does not close. */
function objectEnd(text: string, start: number): number | null {
  let depth = 0;
  for (let index = start; index < text.length; index++) {
    const code = text.charCodeAt(index);
    if (code === QUOTE) {
      index = stringEnd(text, index);
      if (index < 0) return null;
    } else if (code === OPEN_BRACE) depth++;
    else if (code === CLOSE_BRACE && --depth === 0) return index + 1;
  }
  return null;
}

/** The index of the quote that closes the string opening at `start`; -1 when none does. */
function stringEnd(text: string, start: number): number {
  for (let quote = text.indexOf('"', start + 1); quote >= 0; quote = text.indexOf('"', quote + 1)) {
    let backslashes = 0;
    while (text.charCodeAt(quote - 1 - backslashes) === BACKSLASH) backslashes++;
    if (backslashes % 2 === 0) return quote;
  }
  return -1;
}
