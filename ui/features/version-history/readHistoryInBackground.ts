import { snapshotTextsInMemory, type VersionSnapshot } from "../snapshots";
import { whenIdle } from "../../frame/whenIdle";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";

// As many as the snapshot readers take at once.
const AT_ONCE = 4;

/**
 * Reads the open universe's snapshots into memory after the world opens or gains a snapshot, a few each time
 * the page is idle (taking in a snapshot's texts costs the page a moment), so that the first history
 * opened reads from memory instead of inflating every snapshot then. Returns the function that stops it.
 */
export function readHistoryInBackground(): () => void {
  let seen: readonly VersionSnapshot[] | undefined;
  let cancel = () => {};
  const follow = (snapshots: readonly VersionSnapshot[] | undefined) => {
    if (snapshots === seen) return;
    seen = snapshots;
    cancel();
    if (snapshots !== undefined && snapshots.length > 0) cancel = readOneByOne(snapshots);
  };
  follow(readUniverse(universeStore.getState().universe)?.versionSnapshots);
  const unsubscribe = universeStore.subscribe(({ universe }) => follow(readUniverse(universe)?.versionSnapshots));
  return () => {
    cancel();
    unsubscribe();
  };
}

function readOneByOne(snapshots: readonly VersionSnapshot[]): () => void {
  let stopped = false;
  let cancelWait = () => {};
  const readUpTo = (count: number) => {
    if (stopped) return;
    cancelWait = whenIdle(() => {
      // The ones before are read already: only the next few are read.
      const reads = snapshotTextsInMemory(snapshots.slice(0, count));
      if (count < snapshots.length) void Promise.allSettled(reads).then(() => readUpTo(count + AT_ONCE));
    });
  };
  readUpTo(AT_ONCE);
  return () => {
    stopped = true;
    cancelWait();
  };
}
