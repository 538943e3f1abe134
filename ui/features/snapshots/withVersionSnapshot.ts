import { nowIso } from "../rich-text/nowIso";
import type { Universe } from "../universe/model";
import { fnv1aHex, fnv1aHexInSteps } from "./fnv1aHex";
import { encodeSnapshotData, encodeSnapshotDataNatively } from "./snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText, snapshotPayloadTextInSteps } from "./snapshotPayload";
import type { VersionSnapshot } from "./VersionSnapshot";

export const MAX_VERSION_SNAPSHOTS = 20;

/** A snapshot compressed ahead for the texts of one universe, which `withVersionSnapshot` then takes. */
export interface PreparedVersionSnapshot {
  /** The lists whose texts it holds: records are never changed in place, so the same lists mean the same texts. */
  chapters: Universe["chapters"];
  entities: Universe["entities"];
  contentHash: string;
  /** Missing when the texts hash as the last snapshot's: nothing was compressed. */
  data?: string;
}

/**
 * Hashes the universe's texts and, when they changed since the last snapshot, compresses them with the web
 * view's native stream, letting the page draw meanwhile: the texts are written and hashed in steps, the
 * unchanged ones' JSON taken as it was.
 */
export async function prepareVersionSnapshot(universe: Universe): Promise<PreparedVersionSnapshot> {
  const text = await snapshotPayloadTextInSteps(buildSnapshotPayload(universe));
  const contentHash = await fnv1aHexInSteps(text);
  const prepared = { chapters: universe.chapters, entities: universe.entities, contentHash };
  if (universe.versionSnapshots?.at(-1)?.contentHash === contentHash) return prepared;
  return { ...prepared, data: await encodeSnapshotDataNatively(text) };
}

/**
 * The universe with a snapshot of its texts appended (the newest 20 kept), or the same universe when its texts
 * hash as the last snapshot's. The hash is compared before anything is compressed, so saving an unchanged
 * universe costs one serialisation. A snapshot `prepared` for the same texts is taken as it is. Never stamps
 * `updatedAt`.
 */
export function withVersionSnapshot(universe: Universe, prepared?: PreparedVersionSnapshot): Universe {
  // A history of a hand-edited file that is no list is kept as it is.
  if (universe.versionSnapshots !== undefined && !Array.isArray(universe.versionSnapshots)) return universe;
  const ready = prepared?.chapters === universe.chapters && prepared.entities === universe.entities ? prepared : null;
  const payloadText = () => snapshotPayloadText(buildSnapshotPayload(universe));
  const text = ready === null ? payloadText() : null;
  const contentHash = ready?.contentHash ?? fnv1aHex(text!);
  const snapshots = universe.versionSnapshots ?? [];
  if (snapshots.at(-1)?.contentHash === contentHash) return universe;
  const data = ready?.data ?? encodeSnapshotData(text ?? payloadText());
  const snapshot: VersionSnapshot = { timestamp: nowIso(), contentHash, data };
  return { ...universe, versionSnapshots: [...snapshots, snapshot].slice(-MAX_VERSION_SNAPSHOTS) };
}
