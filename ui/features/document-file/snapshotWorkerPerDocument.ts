import { whenIdle } from "../../shell/whenIdle";
import { endSnapshotDataWorker, startSnapshotDataWorker } from "../snapshots/hashedSnapshotData";
import { universeStore } from "../universe/store";

/**
 * Keeps a snapshot worker for each open document's saves: started once the page is idle after the document
 * opened, so that its first save finds it ready, and ended when another document replaces it or it closes, and
 * when this is stopped. Returns the function that stops it.
 */
export function snapshotWorkerPerDocument(): () => void {
  let generation = universeStore.getState().documentGeneration;
  let cancel = () => {};
  const unsubscribe = universeStore.subscribe(({ documentGeneration, universe }) => {
    if (documentGeneration === generation) return;
    generation = documentGeneration;
    cancel();
    endSnapshotDataWorker();
    cancel = universe === null ? () => {} : whenIdle(startSnapshotDataWorker);
  });
  return () => {
    cancel();
    unsubscribe();
    endSnapshotDataWorker();
  };
}
