import { snapshotTextsInMemory, type VersionSnapshot } from "../snapshots";
import { universeStore } from "../universe/store";

const FALLBACK_DELAY_MS = 1000;

/**
 * Reads the open universe's snapshots into memory when the page is next idle after the world opens or gains a
 * snapshot, so that the first history opened reads from memory instead of inflating every snapshot then.
 * Returns the function that stops it.
 */
export function readHistoryInBackground(): () => void {
  let seen: readonly VersionSnapshot[] | undefined;
  let cancel = () => {};
  const follow = (snapshots: readonly VersionSnapshot[] | undefined) => {
    if (snapshots === seen) return;
    seen = snapshots;
    cancel();
    if (snapshots !== undefined && snapshots.length > 0) cancel = whenIdle(() => void snapshotTextsInMemory(snapshots));
  };
  follow(universeStore.getState().universe?.versionSnapshots);
  const unsubscribe = universeStore.subscribe(({ universe }) => follow(universe?.versionSnapshots));
  return () => {
    cancel();
    unsubscribe();
  };
}

function whenIdle(work: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const handle = requestIdleCallback(work);
    return () => cancelIdleCallback(handle);
  }
  const handle = setTimeout(work, FALLBACK_DELAY_MS);
  return () => clearTimeout(handle);
}
