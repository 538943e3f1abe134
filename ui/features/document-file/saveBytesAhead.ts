import { whenIdle } from "../../shell/whenIdle";
import { buildSnapshotPayload, snapshotPayloadTextInSteps } from "../snapshots/snapshotPayload";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { documentFileBytes } from "./model";

// What a save writes of a record is kept as long as the record lives: written once ahead, in the steps a save
// writes in, the first save of a document costs what the next ones do.
async function writeAhead(universe: Universe): Promise<void> {
  await documentFileBytes(universe);
  // A document replaced meanwhile has nothing more to save.
  if (universeStore.getState().universe !== universe) return;
  await snapshotPayloadTextInSteps(buildSnapshotPayload(universe));
}

/**
 * Writes the text of every record of each document that opens, and of its snapshot's texts, once the page is idle
 * after it opened, so that its first save only writes what changed since. Returns the function that stops it.
 */
export function saveBytesAhead(): () => void {
  let generation = universeStore.getState().documentGeneration;
  let cancel = () => {};
  const unsubscribe = universeStore.subscribe(({ documentGeneration, universe }) => {
    if (documentGeneration === generation) return;
    generation = documentGeneration;
    cancel();
    cancel = universe === null ? () => {} : whenIdle(() => void writeAhead(universe));
  });
  return () => {
    cancel();
    unsubscribe();
  };
}
