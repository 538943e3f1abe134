import { fileService } from "../../host";
import { whenIdle } from "../../frame/whenIdle";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { documentFileLayoutIn } from "./model";
import { openedFileKeys } from "./openedFileKeys";
import { adoptOpenedFile, savesSoFar } from "./savedDocumentEdits";

/** A document's text as read from its file; the host keeps the file's bytes under `keptAs` when they are the text. */
export interface DocumentText {
  text: string;
  keptAs: string;
}

/** Reads the document's text, the host keeping what it read for the document's first save to edit. */
export async function readDocumentText(path: string): Promise<DocumentText> {
  const keptAs = crypto.randomUUID();
  return { text: await fileService.readText(path, keptAs), keptAs };
}

let cancel = () => {};

/**
 * Once the page is idle after `universe` opened from the file at `path` as `read`, finds where each of its records
 * sits in that text, so that the first save of the document is an edit of the file, as the saves after it are.
 * Nothing comes of it when the text is not exactly what this version writes of the universe (a file another version
 * or a person wrote), or when a save or another document came first: the first save is then whole.
 */
export function learnOpenedFile(path: string, read: DocumentText, universe: Universe): void {
  cancel();
  const { documentGeneration } = universeStore.getState();
  const saves = savesSoFar();
  cancel = whenIdle(async () => {
    const written = await documentFileLayoutIn(universe, read.text, openedFileKeys(documentGeneration));
    if (written === null || universeStore.getState().documentGeneration !== documentGeneration) return;
    adoptOpenedFile(path, { id: read.keptAs, length: written.length }, written, saves);
  });
}
