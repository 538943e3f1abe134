import { showErrorBox } from "../../frame/showErrorBox";
import { dialogService, fileService } from "../../host";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { APP_VERSION, DOCUMENT_FILE_FILTER, dialogTitle, isNewerVersion, parseDocumentFile } from "./model";
import { readInPlaceCopy } from "./inPlaceCopies";
import { addRecentFile, clearLastOpenedFile, getLastOpenedFile } from "./recentFiles";
import { learnOpenedFile, readDocumentText, type DocumentText } from "./openedFileBase";
import { fileKeysOf, keepOpenedFileKeys } from "./openedFileKeys";
import { findStandIn, inPlaceRecoveryCopy } from "./recoveryCopies";
import { offerRecoveryCopy, type RecoveryOffer } from "./recoveryOffer";

/** A document opened by start-up, with the store's document generation it opened as. */
export interface OpenedDocument {
  universe: Universe;
  generation: number;
}

// Check, warn about a newer file, open: a failure before the last step changes nothing.
async function loadDocument(path: string, text: string): Promise<OpenedDocument> {
  const file = parseDocumentFile(text);
  if (isNewerVersion(file.appVersion, APP_VERSION)) {
    const t = currentDictionary();
    await dialogService.message(t.dialogs.newerFileBody(String(file.appVersion), APP_VERSION), {
      title: t.dialogs.newerFileTitle,
      kind: "warning",
    });
  }
  universeStore.getState().setUniverse(file.universe, path);
  keepOpenedFileKeys(fileKeysOf(file));
  return { universe: file.universe, generation: universeStore.getState().documentGeneration };
}

/** What opening a document found: the document opened, or the failure; and a copy to offer for it, if any. */
type DocumentFound =
  | { opened: OpenedDocument; offer: RecoveryOffer | null }
  | { opened: null; error: unknown; offer: RecoveryOffer | null };

const currentGeneration = () => universeStore.getState().documentGeneration;

// An unfinished in-place save's copy is offered as later work on the document; a document that does not
// open, with a copy that can stand in for it, under its path. `reading`: the read of its text, if already asked.
async function findDocument(path: string, withSlot: boolean, reading?: Promise<DocumentText>): Promise<DocumentFound> {
  let text: string | null = null;
  try {
    const read = await (reading ?? readDocumentText(path));
    text = read.text;
    const opened = await loadDocument(path, text);
    learnOpenedFile(path, read, opened.universe);
    const later = await readInPlaceCopy(path, text);
    const copy = later === null ? null : inPlaceRecoveryCopy(path, later);
    return { opened, offer: copy && { copy, question: "laterWork", path, generation: opened.generation } };
  } catch (error) {
    // A document that cannot be read at all (gone, refused) was not being written: nothing stands in for it.
    const copy = text === null ? null : await findStandIn(path, text, withSlot);
    return { opened: null, error, offer: copy && { copy, question: "brokenDocument", path, generation: currentGeneration() } };
  }
}

const showingNow = () => Promise.resolve();

/**
 * Opens the document at `path` as the open, saved document and puts it at the front of the recent list; a
 * copy an unfinished save of it left is offered once `questionsCanShow`. Fails when the file cannot be read or
 * is no document, leaving the open document as it was, unless a copy can stand in for it: then the error box
 * shows and the copy is offered. Fails with the document open when only the recent list could not be written.
 * `reading`: the read of the file's text, when it was already asked for.
 */
export async function openUniverseFile(
  path: string,
  questionsCanShow = showingNow,
  reading?: Promise<DocumentText>,
): Promise<void> {
  const found = await findDocument(path, true, reading);
  if (found.opened === null) {
    if (found.offer === null) throw found.error;
    await showErrorBox(currentDictionary().errors.open, found.error);
  } else {
    await addRecentFile(path, found.opened.universe.name);
  }
  if (found.offer !== null) await offerRecoveryCopy(found.offer, questionsCanShow);
}

/** Asks for a document in the open dialog and opens it; a cancelled dialog does nothing. */
export async function openUniverseDialog(): Promise<void> {
  const title = dialogTitle(currentDictionary().topBar.open);
  const path = await dialogService.open({ title, filters: [DOCUMENT_FILE_FILTER] });
  if (path !== null) await openUniverseFile(path);
}

const REOPEN_WARNING = "Não foi possível reabrir o último fabulano:";

/** The last document as start-up reopened it, and a copy to offer for it. */
export interface ReopenedDocument {
  opened: OpenedDocument | null;
  offer: RecoveryOffer | null;
}

/**
 * Reopens the last opened document when its file still exists, and forgets it when the file is gone. Resolves
 * to the reopened document, or null, with the copy to offer for it: an unfinished in-place save's, or, for a
 * document that does not open, a kept copy of it. Fails only when the preferences file cannot be read; any
 * other failure is a console warning, and the document is tried again at the next start.
 */
export async function reopenLastUniverse(): Promise<ReopenedDocument> {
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
    found = await findDocument(path, false);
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
  return found;
}
