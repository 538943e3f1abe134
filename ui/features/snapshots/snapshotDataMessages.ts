/** A payload text's hash and, unless it hashes as the last snapshot's, its `data`. */
export interface HashedSnapshotData {
  contentHash: string;
  data?: string;
}

/** Sent to the snapshot worker ahead of the request: a run of the payload text's pieces, in their order. */
export interface PayloadPart {
  pieces: string[];
}

/** What the snapshot worker is asked once every part is in: the last snapshot's hash, if any. */
export interface SnapshotDataRequest {
  lastHash?: string;
}

// Small enough that copying one part to the worker holds the page for a few milliseconds; a piece longer than
// this (one long chapter's JSON) goes alone.
const PART_UNITS = 1 << 20;

/** The pieces in runs of about `PART_UNITS` code units, in their order. */
export function* payloadParts(pieces: readonly string[]): Generator<PayloadPart> {
  let part: string[] = [];
  let units = 0;
  for (const piece of pieces) {
    if (units > 0 && units + piece.length > PART_UNITS) {
      yield { pieces: part };
      part = [];
      units = 0;
    }
    part.push(piece);
    units += piece.length;
  }
  if (part.length > 0) yield { pieces: part };
}
