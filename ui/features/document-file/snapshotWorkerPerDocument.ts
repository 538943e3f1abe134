import { endSnapshotDataWorker, startSnapshotDataWorker } from "../snapshots/hashedSnapshotData";
import { atIdleAfterEachOpen } from "./atIdleAfterEachOpen";

/**
 * Keeps a snapshot worker for each open document's saves: started once the page is idle after the document
 * opened, so that its first save finds it ready, and ended when another document replaces it or it closes, and
 * when this is stopped. Returns the function that stops it.
 */
export function snapshotWorkerPerDocument(): () => void {
  return atIdleAfterEachOpen(startSnapshotDataWorker, endSnapshotDataWorker);
}
