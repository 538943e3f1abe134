import { isHighSurrogate } from "./snapshotCodec";

/** A payload text's hash and, unless it hashes as the last snapshot's, its `data`. */
export interface HashedSnapshotData {
  contentHash: string;
  data?: string;
}

/** A run of the payload text's pieces, in their order. */
export interface PayloadPart {
  pieces: string[];
}

/** Sent to the snapshot worker ahead of the request: a part's UTF-8 bytes, in the text's order. */
export interface EncodedPayloadPart {
  bytes: Uint8Array<ArrayBuffer>;
}

/** What the snapshot worker is asked once every part is in: the `data` of the bytes it was given. */
export type SnapshotDataRequest = Record<string, never>;

/** The snapshot worker's answer: the `data` of the bytes. */
export interface SnapshotDataAnswer {
  data: string;
}

// Small enough that copying one part to the worker holds the page for a few milliseconds.
const PART_UNITS = 1 << 20;

// A piece longer than a part (one long chapter's JSON) is cut, never between the two halves of a surrogate pair.
function* cuts(piece: string): Generator<string> {
  let start = 0;
  while (piece.length - start > PART_UNITS) {
    let end = start + PART_UNITS;
    if (isHighSurrogate(piece.charCodeAt(end - 1))) end += 1;
    yield piece.slice(start, end);
    start = end;
  }
  yield start === 0 ? piece : piece.slice(start);
}

/** The pieces, the longest cut, in runs of about `PART_UNITS` code units, in their order. */
export function* payloadParts(pieces: readonly string[]): Generator<PayloadPart> {
  let part: string[] = [];
  let units = 0;
  for (const piece of pieces) {
    for (const cut of cuts(piece)) {
      if (units > 0 && units + cut.length > PART_UNITS) {
        yield { pieces: part };
        part = [];
        units = 0;
      }
      part.push(cut);
      units += cut.length;
    }
  }
  if (part.length > 0) yield { pieces: part };
}
