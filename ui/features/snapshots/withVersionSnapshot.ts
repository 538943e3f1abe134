import { nowIso } from "../rich-text/nowIso";
import type { Universe } from "../universe/model";
import { fnv1aHex } from "./fnv1aHex";
import { encodeSnapshotData } from "./snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText } from "./snapshotPayload";
import type { VersionSnapshot } from "./VersionSnapshot";

export const MAX_VERSION_SNAPSHOTS = 20;

/**
 * The universe with a snapshot of its texts appended (the newest 20 kept), or the same universe when its texts
 * hash as the last snapshot's. The hash is compared before anything is compressed, so saving an unchanged
 * universe costs one serialisation. Never stamps `updatedAt`.
 */
export function withVersionSnapshot(universe: Universe): Universe {
  const text = snapshotPayloadText(buildSnapshotPayload(universe));
  const contentHash = fnv1aHex(text);
  const snapshots = universe.versionSnapshots ?? [];
  if (snapshots.length > 0 && snapshots[snapshots.length - 1].contentHash === contentHash) return universe;
  const snapshot: VersionSnapshot = { timestamp: nowIso(), contentHash, data: encodeSnapshotData(text) };
  return { ...universe, versionSnapshots: [...snapshots, snapshot].slice(-MAX_VERSION_SNAPSHOTS) };
}
