import { parseSnapshotPayload } from "./snapshotCodec";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { SnapshotPayload, SnapshotText } from "./VersionSnapshot";

/** The texts of one snapshot: each record's JSON text under `snapshotTextKey` of its list and id. */
export type SnapshotTexts = Map<string, string>;

export const snapshotTextKey = (list: keyof SnapshotPayload, id: string) => `${list} ${id}`;

const CHAPTERS_OPENING = '{"chapters":[';
const ENTITIES_OPENING = '],"entities":[';
const PAYLOAD_CLOSING = "]}";
const RECORD_OPENING = '{"id":';
const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;

/**
 * Every record of a payload text as its own JSON text, so that a history of one text parses only that text
 * out of megabytes. Throws `SnapshotDecodeError` when the text is no payload.
 */
export function snapshotTextRecords(payloadText: string): SnapshotTexts {
  return cutTextRecords(payloadText) ?? writtenTextRecords(parseSnapshotPayload(payloadText));
}

/**
 * The records cut straight out of a payload text laid out as the snapshot writer lays it out (compact JSON,
 * `{"chapters":[…],"entities":[…]}`, each record opening with its `id`). Null when the text is laid out
 * otherwise or a record cannot be told apart for sure (an id given twice): a whole parse then decides.
 *
 * Inside a JSON string every quote is escaped, so the list openings occur only in the structure itself, and
 * records are found by matching braces outside strings.
 */
export function cutTextRecords(payloadText: string): SnapshotTexts | null {
  if (!payloadText.startsWith(CHAPTERS_OPENING) || !payloadText.endsWith(PAYLOAD_CLOSING)) return null;
  const boundary = payloadText.indexOf(ENTITIES_OPENING);
  if (boundary < 0 || boundary !== payloadText.lastIndexOf(ENTITIES_OPENING)) return null;
  const texts: SnapshotTexts = new Map();
  const listsCut =
    cutList(payloadText, "chapters", CHAPTERS_OPENING.length - 1, boundary, texts) &&
    cutList(payloadText, "entities", boundary + ENTITIES_OPENING.length - 1, payloadText.length - PAYLOAD_CLOSING.length, texts);
  return listsCut ? texts : null;
}

/** Cuts the records of the list whose `[` is at `open` and whose `]` is at `close`; false when it cannot. */
function cutList(text: string, list: keyof SnapshotPayload, open: number, close: number, into: SnapshotTexts): boolean {
  let at = open + 1;
  if (at === close) return true;
  for (;;) {
    if (!text.startsWith(RECORD_OPENING, at) || text.charCodeAt(at + RECORD_OPENING.length) !== QUOTE) return false;
    const idEnd = stringEnd(text, at + RECORD_OPENING.length);
    const end = objectEnd(text, at);
    if (idEnd < 0 || end === null || end > close) return false;
    const id = parsedId(text.slice(at + RECORD_OPENING.length, idEnd + 1));
    const key = id === null ? null : snapshotTextKey(list, id);
    if (key === null || into.has(key)) return false;
    into.set(key, text.slice(at, end));
    if (end === close) return true;
    if (text[end] !== ",") return false;
    at = end + 1;
  }
}

function parsedId(literal: string): string | null {
  try {
    return JSON.parse(literal) as string;
  } catch {
    return null;
  }
}

/** The records of a parsed payload, each written again; of records sharing an id the first counts. */
function writtenTextRecords(payload: SnapshotPayload): SnapshotTexts {
  const texts: SnapshotTexts = new Map();
  for (const list of ["chapters", "entities"] as const) {
    for (const record of payload[list]) {
      if (typeof record?.id !== "string") continue;
      const key = snapshotTextKey(list, record.id);
      if (!texts.has(key)) texts.set(key, JSON.stringify(record));
    }
  }
  return texts;
}

/** The record that a record's JSON text holds, or null when it is not one of the text with that `id`. */
function parsedTextRecord(json: string, id: string): SnapshotText | null {
  try {
    const record: unknown = JSON.parse(json);
    return typeof record === "object" && record !== null && (record as SnapshotText).id === id ? (record as SnapshotText) : null;
  } catch {
    return null;
  }
}

export type TextRecordReader = (json: string, id: string) => SnapshotText | null;

const DOC_OPENING = ',"content":{"type":"doc","content":[';
const DOC_CLOSING = "]}}";

/**
 * Reads records as `parsedTextRecord` does, but a block of a document that reads exactly as one this reader
 * parsed before is that same object: the versions of a long text differ in a few blocks, so each is parsed, and
 * then read and counted by readers that remember blocks, about once. A record laid out otherwise than the
 * snapshot writer writes it is parsed whole.
 */
export function textRecordReader(): TextRecordReader {
  const parsedBlocks = new Map<string, unknown>();
  return (json, id) => {
    const opening = `${RECORD_OPENING}${JSON.stringify(id)}${DOC_OPENING}`;
    if (!json.startsWith(opening) || !json.endsWith(DOC_CLOSING)) return parsedTextRecord(json, id);
    const close = json.length - DOC_CLOSING.length;
    const blocks: unknown[] = [];
    for (let at = opening.length; at < close; ) {
      const end = json.charCodeAt(at) === OPEN_BRACE ? objectEnd(json, at) : null;
      // A block ends the list or is followed by a comma and another block.
      if (end === null || !(end === close || (end < close - 1 && json[end] === ","))) return parsedTextRecord(json, id);
      const blockText = json.slice(at, end);
      let block = parsedBlocks.get(blockText);
      if (block === undefined) {
        try {
          block = JSON.parse(blockText) as unknown;
        } catch {
          return null;
        }
        parsedBlocks.set(blockText, block);
      }
      blocks.push(block);
      at = end + 1;
    }
    return { id, content: { type: "doc", content: blocks } as RichTextDocument };
  };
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
