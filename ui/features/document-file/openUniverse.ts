import { showErrorBox } from "../../frame/showErrorBox";
import { dialogService, fileService } from "../../host";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { APP_VERSION, DOCUMENT_FILE_FILTER, type DocumentFile, dialogTitle, isNewerVersion, parseDocumentFile } from "./model";
import { addRecentFile, clearLastOpenedFile, getLastOpenedFile } from "./recentFiles";
import type { DocumentFiles } from "./DocumentFiles";
import { readDocumentText, type DocumentText } from "./openedFileBase";
import { offerKeptCopies } from "./keptCopyOffers";
import { fileKeysOf } from "./openedFileKeys";
import { findStandIn } from "./recoveryCopies";
import { readInterruptedSave } from "./recoveryCopyStore";
import { offerRecoveryCopy, type RecoveryOffer } from "./recoveryOffer";

/** A document opened by start-up, with the store's document generation it opened as. */
export interface OpenedDocument {
  universe: Universe;
  generation: number;
}

// Check, warn about a newer file, open: a failure before the last step changes nothing.
async function loadDocument(files: DocumentFiles, path: string, read: DocumentText): Promise<OpenedDocument> {
  const file = parseDocumentFile(read.text);
  if (isNewerVersion(file.appVersion, APP_VERSION)) {
    const t = currentDictionary();
    await dialogService.message(t.dialogs.newerFileBody(String(file.appVersion), APP_VERSION), {
      title: t.dialogs.newerFileTitle,
      kind: "warning",
    });
  }
  universeStore.getState().setUniverse(file.universe, path);
  files.open.openedFrom(read);
  files.open.keepFileKeys(fileKeysOf(file));
  files.open.learnOpenedFile(path, read, file.universe);
  return { universe: file.universe, generation: universeStore.getState().documentGeneration };
}

/**
 * What opening a document found: the document opened, or the failure; a copy to offer for it, if any; and
 * whether what opened is the whole text of a save of it that did not finish.
 */
type DocumentFound =
  { opened: OpenedDocument; offer: null; interrupted: boolean } | { opened: null; error: unknown; offer: RecoveryOffer | null };

const currentGeneration = () => universeStore.getState().documentGeneration;

// The whole text of a save that did not finish is the document's truth, whatever its remains on disk read as:
// it opens under the document's path, unsaved, and stays kept until a save of the document finishes.
function openInterruptedSave(files: DocumentFiles, path: string, read: DocumentText, file: DocumentFile): OpenedDocument {
  universeStore.getState().setUniverse(file.universe, path);
  universeStore.getState().restoreUniverse(file.universe);
  // Its saves write over the remains it was read from, with the keys of the file its copy was made of.
  files.open.openedFrom(read);
  files.open.keepFileKeys(fileKeysOf(file));
  return { universe: file.universe, generation: currentGeneration() };
}

// A document that does not open, with a copy that can stand in for it, is offered under its path.
// `reading`: the read of its text, if already asked.
async function findDocument(
  files: DocumentFiles,
  path: string,
  withSlot: boolean,
  reading?: Promise<DocumentText>,
): Promise<DocumentFound> {
  let text: string | null = null;
  try {
    const read = await (reading ?? readDocumentText(path));
    text = read.text;
    const interrupted = await readInterruptedSave(path, text);
    if (interrupted !== null)
      return { opened: openInterruptedSave(files, path, read, interrupted), offer: null, interrupted: true };
    const opened = await loadDocument(files, path, read);
    return { opened, offer: null, interrupted: false };
  } catch (error) {
    // A document that cannot be read at all (gone, refused) was not being written: nothing stands in for it.
    const copy = text === null ? null : await findStandIn(text, withSlot ? files.slot : null);
    return { opened: null, error, offer: copy && { copy, question: "brokenDocument", path, generation: currentGeneration() } };
  }
}

/** Says, once `questionsCanShow`, that the last save of the open document did not finish and its whole text is open instead. */
export async function tellSaveInterrupted(universeName: string, questionsCanShow: () => Promise<void>): Promise<void> {
  await questionsCanShow();
  const t = currentDictionary();
  await dialogService.message(t.dialogs.interruptedSaveBody(universeName), {
    title: t.dialogs.interruptedSaveTitle,
    kind: "warning",
  });
}

const showingNow = () => Promise.resolve();

/**
 * Opens the document at `path` as the open, saved document and puts it at the front of the recent list. When a
 * save of it did not finish, the whole text that save was writing opens instead, unsaved under its path, and
 * once `questionsCanShow` a message says so. Fails when the file cannot be read or is no document, leaving the
 * open document as it was, unless a copy can stand in for it: then the error box shows and the copy is
 * offered. Fails with the document open when only the recent list could not be written. `reading`: the read
 * of the file's text, when it was already asked for. Resolves to the universe opened as found, before an
 * interrupted save's text was stamped as restored; null when a copy was offered instead.
 */
export async function openDocumentFile(
  files: DocumentFiles,
  path: string,
  questionsCanShow = showingNow,
  reading?: Promise<DocumentText>,
): Promise<Universe | null> {
  const found = await findDocument(files, path, true, reading);
  if (found.opened === null) {
    if (found.offer === null) throw found.error;
    await showErrorBox(currentDictionary().errors.open, found.error);
    await offerRecoveryCopy(files, found.offer, questionsCanShow);
    return null;
  }
  await addRecentFile(path, found.opened.universe.name);
  if (found.interrupted) await tellSaveInterrupted(found.opened.universe.name, questionsCanShow);
  return found.opened.universe;
}

/**
 * Opens the document at `path` as openDocumentFile does, then asks about the kept copies of the universe it
 * opened. Fails as openDocumentFile does.
 */
export async function openUniverseFile(files: DocumentFiles, path: string): Promise<void> {
  const opened = await openDocumentFile(files, path);
  if (opened !== null) await offerKeptCopies(files, showingNow, (universeId) => universeId === opened.id);
}

/** Asks for a document in the open dialog and opens it; a cancelled dialog does nothing. */
export async function openUniverseDialog(files: DocumentFiles): Promise<void> {
  const title = dialogTitle(currentDictionary().topBar.open);
  const path = await dialogService.open({ title, filters: [DOCUMENT_FILE_FILTER] });
  if (path !== null) await openUniverseFile(files, path);
}

const REOPEN_WARNING = "Não foi possível reabrir o último fabulano:";

/** The last document as start-up reopened it, a copy to offer for it, and whether an interrupted save's text opened. */
export interface ReopenedDocument {
  opened: OpenedDocument | null;
  offer: RecoveryOffer | null;
  interrupted?: boolean;
}

/**
 * Reopens the last opened document when its file still exists, and forgets it when the file is gone; an
 * unfinished save's whole text opens in its place. Resolves to the reopened document, or null, with the copy
 * to offer for a document that does not open: a kept copy of it. Fails only when the preferences file cannot be read; any
 * other failure is a console warning, and the document is tried again at the next start.
 */
export async function reopenLastUniverse(files: DocumentFiles): Promise<ReopenedDocument> {
  const nothing = { opened: null, offer: null };
  const path = await getLastOpenedFile();
  if (path === null) return nothing;
  let found: DocumentFound;
  try {
    if (!(await fileService.exists(path))) {
      await clearLastOpenedFile();
      return nothing;
    }
    // The autosave slot is start-up's own to restore when nothing is reopened.
    found = await findDocument(files, path, false);
  } catch (error) {
    console.warn(REOPEN_WARNING, error);
    return nothing;
  }
  if (found.opened === null) {
    console.warn(REOPEN_WARNING, found.error);
    return { opened: null, offer: found.offer };
  }
  // Open is open: start-up must not put an autosave copy in its place under its path.
  await addRecentFile(path, found.opened.universe.name).catch((error: unknown) => console.warn(REOPEN_WARNING, error));
  return { opened: found.opened, offer: null, interrupted: found.interrupted };
}
