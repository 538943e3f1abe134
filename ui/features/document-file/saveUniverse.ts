import { nextTask } from "../../frame/nextTask";
import { showErrorBox } from "../../frame/showErrorBox";
import { CHANGED_ON_DISK, dialogService, fileService } from "../../host";
import { currentDictionary } from "../../i18n";
import { prepareVersionSnapshot } from "../snapshots/withVersionSnapshot";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { askAboutChangedDocument } from "./askAboutChangedDocument";
import type { AutosaveSlot } from "./autosave";
import type { DocumentFiles } from "./DocumentFiles";
import { DOCUMENT_FILE_FILTER, dialogTitle, documentFileBytes, proposedSavePath, suggestedFileName } from "./model";
import type { OpenDocument } from "./OpenDocument";
import type { OpenedFileKeys } from "./openedFileKeys";
import { addRecentFile } from "./recentFiles";

/** Writes the universe's document text to `path`, replacing the file, whole; the host keeps nothing of it. */
export async function writeDocumentFile(path: string, universe: Universe, openedKeys?: OpenedFileKeys): Promise<void> {
  await fileService.writeText(path, await documentFileBytes(universe, openedKeys));
}

/** Asks for a target in the save dialog titled `actionText`; null when cancelled. */
export function askDocumentPath(universeName: string, actionText: string): Promise<string | null> {
  return dialogService.save({
    title: dialogTitle(actionText),
    defaultPath: proposedSavePath(suggestedFileName(universeName), universeStore.getState().filePath),
    filters: [DOCUMENT_FILE_FILTER],
  });
}

interface SaveTarget {
  universe: Universe;
  document: OpenDocument;
}

// Every save books the writing progress and a snapshot of the texts, then writes what results to `path`. The
// snapshot is compressed without holding the page, and meanwhile the records that changed are written for the file
// (nothing reaches it before the snapshot is in); null when another document replaced `document` meanwhile.
async function recordSaveHistory(document: OpenDocument, path: string): Promise<SaveTarget | null> {
  const { universe } = universeStore.getState();
  // The snapshot holds the texts alone: its compression starts before the progress is booked.
  const preparing = prepareVersionSnapshot(universe!);
  universeStore.getState().recordWritingProgress();
  const booked = universeStore.getState().universe!;
  // A task later, once the first texts are on their way to be compressed.
  const writingAhead = nextTask().then(() => document.writeChangedRecordsAhead(path, booked));
  const [prepared] = await Promise.all([preparing, writingAhead]);
  if (!document.isOpen()) return null;
  universeStore.getState().recordVersionSnapshot(prepared);
  return { universe: universeStore.getState().universe!, document };
}

// Once the written universe is the open one, what the autosave slot holds of it is in its file as well.
function markWritten(slot: AutosaveSlot, path: string, target: SaveTarget): void {
  universeStore.getState().markSaved(path, target.universe, target.document.generation);
  if (!universeStore.getState().isDirty && target.document.isOpen()) slot.workSaved(target.universe.id);
}

async function saveToChosenPath(files: DocumentFiles, document: OpenDocument, actionText: string): Promise<boolean> {
  const { universe } = universeStore.getState();
  if (universe === null || !document.isOpen()) return false;
  const path = await askDocumentPath(universe.name, actionText);
  // A document that replaced this one while the dialog was open was not the one the path was chosen for.
  if (path === null || !document.isOpen()) return false;
  const target = await recordSaveHistory(document, path);
  if (target === null) return false;
  // The dialog asked before replacing a file.
  await document.saveFile(path, target.universe, "overwrite");
  markWritten(files.slot, path, target);
  await addRecentFile(path, target.universe.name);
  return true;
}

const isChangedOnDisk = (error: unknown) => typeof error === "string" && error.startsWith(CHANGED_ON_DISK);

// Another program changed the document since it was opened or saved: neither its text nor the writer's is lost
// without the writer's answer. Cancel leaves both as they are, the document unsaved.
async function saveOverChangedDocument(files: DocumentFiles, filePath: string, target: SaveTarget): Promise<boolean> {
  const answer = await askAboutChangedDocument(target.universe.name);
  if (answer === "saveElsewhere") return saveToChosenPath(files, target.document, currentDictionary().topBar.saveAs);
  if (answer === "cancel") return false;
  await target.document.saveFile(filePath, target.universe, "overwrite");
  markWritten(files.slot, filePath, target);
  return true;
}

async function saveToKnownPath(files: DocumentFiles, document: OpenDocument): Promise<boolean> {
  const { universe, filePath } = universeStore.getState();
  if (universe === null || !document.isOpen()) return false;
  if (filePath === null) return saveToChosenPath(files, document, currentDictionary().topBar.save);
  const target = await recordSaveHistory(document, filePath);
  if (target === null) return false;
  try {
    await document.saveFile(filePath, target.universe, "refuse");
  } catch (error) {
    if (isChangedOnDisk(error)) return saveOverChangedDocument(files, filePath, target);
    console.warn("Falha ao escrever no caminho conhecido; pedindo um novo destino:", error);
    // The host's text says what the document on disk now holds and where the new text was kept: the writer
    // reads it before the dialog, which may be cancelled.
    await showErrorBox(currentDictionary().errors.save, error);
    return saveToChosenPath(files, document, currentDictionary().topBar.save);
  }
  markWritten(files.slot, filePath, target);
  return true;
}

/**
 * Saves the open universe to its file, or through the save dialog when it has none or, once the
 * error box has told why, when its file cannot be written. Resolves to whether it was saved (false
 * without a universe, when the dialog was cancelled, or when another document replaced it before
 * its turn came); fails when the file chosen in the dialog cannot be written.
 */
export function saveUniverse(files: DocumentFiles): Promise<boolean> {
  // The document is the one open when the save was asked for, however long it waits for the saves before it.
  const document = files.open;
  return files.oneSaveAtATime(() => saveToKnownPath(files, document));
}

/**
 * Saves the open universe to a file chosen in the save dialog, which then heads the recent list.
 * Resolves to whether it was saved; fails when the file cannot be written, the document staying
 * unsaved with its old path.
 */
export function saveUniverseAs(files: DocumentFiles): Promise<boolean> {
  const document = files.open;
  return files.oneSaveAtATime(() => saveToChosenPath(files, document, currentDictionary().topBar.saveAs));
}
