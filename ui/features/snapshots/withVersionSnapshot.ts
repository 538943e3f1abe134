import { nowIso } from "../rich-text/nowIso";
import type { Universe } from "../universe/model";
import { fnv1aHex } from "./fnv1aHex";
import { hashedSnapshotData } from "./hashedSnapshotData";
import { encodeSnapshotData } from "./snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadPiecesInSteps, snapshotPayloadText } from "./snapshotPayload";
import type { VersionSnapshot } from "./VersionSnapshot";

export const MAX_VERSION_SNAPSHOTS = 20;

// A hand-edited history may be no list at all: no snapshot is added to it, and it is kept as it is. Its items
// may be no records either: they stay, and hold no hash.
const storedSnapshots = (universe: Universe): VersionSnapshot[] | null =>
  universe.versionSnapshots === undefined ? [] : Array.isArray(universe.versionSnapshots) ? universe.versionSnapshots : null;
const lastHash = (snapshots: VersionSnapshot[]): unknown => (snapshots.at(-1) as VersionSnapshot | null | undefined)?.contentHash;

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
 * view's native stream, letting the page draw meanwhile: the texts are written in steps, the unchanged ones'
 * JSON taken as it was, then compressed beside the page where a worker can run, the page hashing them meanwhile.
 */
export async function prepareVersionSnapshot(universe: Universe): Promise<PreparedVersionSnapshot> {
  const pieces = await snapshotPayloadPiecesInSteps(buildSnapshotPayload(universe));
  const last = lastHash(storedSnapshots(universe) ?? []);
  const hashed = await hashedSnapshotData(pieces, typeof last === "string" ? last : undefined);
  return { chapters: universe.chapters, entities: universe.entities, ...hashed };
}

/** Why a snapshot is taken: a save (or a duplicate), or a restore keeping the texts it is about to replace. */
export type SnapshotOccasion = "save" | "restore";

// The newest 20 snapshots of saves and, besides them, every one restores took since the last save's (each holds
// texts a restore replaced, which no save may hold) and the newest one older than that.
function keptSnapshots(snapshots: VersionSnapshot[]): VersionSnapshot[] {
  let savesLeft = MAX_VERSION_SNAPSHOTS;
  let restoresBeforeLastSaveLeft = 1;
  let sinceLastSave = true;
  const kept: VersionSnapshot[] = [];
  for (let index = snapshots.length - 1; index >= 0; index -= 1) {
    const snapshot = snapshots[index];
    // A hand-edited history may hold items that are no records: they count as saves' and stay as they are.
    const byRestore = (snapshot as VersionSnapshot | null)?.beforeRestore === true;
    if (!byRestore) sinceLastSave = false;
    const keep = byRestore ? sinceLastSave || restoresBeforeLastSaveLeft-- > 0 : savesLeft-- > 0;
    if (keep) kept.push(snapshot);
  }
  return kept.reverse();
}

// A save finding its texts in the last snapshot, one a restore took, keeps that one as the save's: it then
// counts as a save's and is not replaced by the next restore's.
function takenOverBySave(universe: Universe, snapshots: VersionSnapshot[]): Universe {
  const last = snapshots.at(-1)!;
  if (!last.beforeRestore) return universe;
  const { beforeRestore: _, ...saved } = last;
  return { ...universe, versionSnapshots: keptSnapshots([...snapshots.slice(0, -1), saved]) };
}

/**
 * The universe with a snapshot of its texts appended (the newest 20 of saves kept, and those of restores as above),
 * or the same universe when its texts hash as the last snapshot's. The hash is compared before anything is
 * compressed, so saving an unchanged universe costs one serialisation. A snapshot `prepared` for the same texts
 * is taken as it is. Never stamps `updatedAt`.
 */
export function withVersionSnapshot(
  universe: Universe,
  prepared?: PreparedVersionSnapshot,
  occasion: SnapshotOccasion = "save",
): Universe {
  const snapshots = storedSnapshots(universe);
  if (snapshots === null) return universe;
  const ready = prepared?.chapters === universe.chapters && prepared.entities === universe.entities ? prepared : null;
  const payloadText = () => snapshotPayloadText(buildSnapshotPayload(universe));
  const text = ready === null ? payloadText() : null;
  const contentHash = ready?.contentHash ?? fnv1aHex(text!);
  if (lastHash(snapshots) === contentHash) {
    return occasion === "save" ? takenOverBySave(universe, snapshots) : universe;
  }
  const data = ready?.data ?? encodeSnapshotData(text ?? payloadText());
  const snapshot: VersionSnapshot = {
    timestamp: nowIso(),
    contentHash,
    data,
    ...(occasion === "restore" && { beforeRestore: true as const }),
  };
  return { ...universe, versionSnapshots: keptSnapshots([...snapshots, snapshot]) };
}
