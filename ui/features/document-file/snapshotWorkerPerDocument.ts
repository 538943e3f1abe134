import { endSnapshotDataWorker } from "../snapshots/hashedSnapshotData";
import { universeStore } from "../universe/store";

/**
 * Keeps the snapshot worker, which a document's first save starts, for that document's later saves only: it ends
 * when another document replaces it or it closes, and when this is stopped. Returns the function that stops it.
 */
export function snapshotWorkerPerDocument(): () => void {
  let generation = universeStore.getState().documentGeneration;
  const unsubscribe = universeStore.subscribe(({ documentGeneration }) => {
    if (documentGeneration === generation) return;
    generation = documentGeneration;
    endSnapshotDataWorker();
  });
  return () => {
    unsubscribe();
    endSnapshotDataWorker();
  };
}
