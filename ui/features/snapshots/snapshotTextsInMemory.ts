import { readSnapshotTexts } from "./readSnapshotTexts";
import type { SnapshotTexts } from "./snapshotTextRecords";
import type { VersionSnapshot } from "./VersionSnapshot";

// The texts read out of each snapshot, kept while it is: snapshots are never changed, only replaced, so one read
// serves every later history of any text.
const known = new WeakMap<VersionSnapshot, Promise<SnapshotTexts>>();

/**
 * The texts of each snapshot, in the order given, each snapshot read once. A record that is the same as in
 * the snapshot before keeps that one's text, so that twenty versions of a universe hold its unchanged texts
 * once.
 */
export function snapshotTextsInMemory(snapshots: readonly VersionSnapshot[]): Promise<SnapshotTexts>[] {
  let before: Promise<SnapshotTexts> | undefined;
  return snapshots.map((snapshot) => {
    let texts = known.get(snapshot);
    if (texts === undefined) {
      const previous = before;
      texts = readSnapshotTexts(snapshot).then(async (read) => sharedWith(read, await previous?.catch(() => undefined)));
      texts.catch(() => undefined); // Reported by the read that needs it.
      known.set(snapshot, texts);
    }
    before = texts;
    return texts;
  });
}

function sharedWith(texts: SnapshotTexts, previous: SnapshotTexts | undefined): SnapshotTexts {
  if (previous === undefined) return texts;
  for (const [key, text] of texts) {
    const same = previous.get(key);
    if (same === text) texts.set(key, same);
  }
  return texts;
}
