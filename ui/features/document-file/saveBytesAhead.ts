import { buildSnapshotPayload, snapshotPayloadPiecesInSteps } from "../snapshots/snapshotPayload";
import type { Universe } from "../universe/model";
import { atIdleAfterEachOpen } from "./atIdleAfterEachOpen";

// What a save writes of a text in its version snapshot is kept as long as the text lives: written once ahead, in
// the steps a save writes in, the first save of a document costs what the next ones do. The pieces are not joined:
// only the texts are wanted. (The document file's own records the first save copies from the file as it was
// opened: see OpenDocument.learnOpenedFile.)
async function writeAhead(universe: Universe): Promise<void> {
  await snapshotPayloadPiecesInSteps(buildSnapshotPayload(universe));
}

/**
 * Writes the snapshot's texts of each document that opens, once the page is idle after it opened, so that its
 * first save only writes what changed since. Returns the function that stops it.
 */
export function saveBytesAhead(): () => void {
  return atIdleAfterEachOpen((universe) => void writeAhead(universe));
}
