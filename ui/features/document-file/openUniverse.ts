import { dialogService, fileService } from "../../host";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { APP_VERSION, DOCUMENT_FILE_FILTER, dialogTitle, isNewerVersion, parseDocumentFile } from "./model";
import { addRecentFile, clearLastOpenedFile, getLastOpenedFile } from "./recentFiles";

/** A document opened by start-up, with the store's document generation it opened as. */
export interface OpenedDocument {
  universe: Universe;
  generation: number;
}

// Read, check, warn about a newer file, open: a failure before the last step changes nothing.
async function loadDocument(path: string): Promise<OpenedDocument> {
  const file = parseDocumentFile(await fileService.readText(path));
  if (isNewerVersion(file.appVersion, APP_VERSION)) {
    const t = currentDictionary();
    await dialogService.message(t.dialogs.newerFileBody(String(file.appVersion), APP_VERSION), {
      title: t.dialogs.newerFileTitle,
      kind: "warning",
    });
  }
  universeStore.getState().setUniverse(file.universe, path);
  return { universe: file.universe, generation: universeStore.getState().documentGeneration };
}

/**
 * Opens the document at `path` as the open, saved document and puts it at the front of the recent
 * list. Fails when the file cannot be read or is no document, leaving the open document as it was;
 * fails with the document open when only the recent list could not be written.
 */
export async function openUniverseFile(path: string): Promise<void> {
  const { universe } = await loadDocument(path);
  await addRecentFile(path, universe.name);
}

/** Asks for a document in the open dialog and opens it; a cancelled dialog does nothing. */
export async function openUniverseDialog(): Promise<void> {
  const title = dialogTitle(currentDictionary().topBar.open);
  const path = await dialogService.open({ title, filters: [DOCUMENT_FILE_FILTER] });
  if (path !== null) await openUniverseFile(path);
}

const REOPEN_WARNING = "Não foi possível reabrir o último fabulano:";

/**
 * Reopens the last opened document when its file still exists, and forgets it when the file is
 * gone. Resolves to the reopened document, or null. Fails only when the preferences file cannot be
 * read; any other failure is a console warning, and the document is tried again at the next start.
 */
export async function reopenLastUniverse(): Promise<OpenedDocument | null> {
  const path = await getLastOpenedFile();
  if (path === null) return null;
  let opened: OpenedDocument;
  try {
    if (!(await fileService.exists(path))) {
      await clearLastOpenedFile();
      return null;
    }
    opened = await loadDocument(path);
  } catch (error) {
    console.warn(REOPEN_WARNING, error);
    return null;
  }
  // Open is open: start-up must not put an autosave copy in its place under its path.
  await addRecentFile(path, opened.universe.name).catch((error: unknown) => console.warn(REOPEN_WARNING, error));
  return opened;
}
