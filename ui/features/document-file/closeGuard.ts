import { showErrorBox } from "../../frame/showErrorBox";
import { windowService, type Unlisten } from "../../host";
import { currentDictionary } from "../../i18n";
import { universeStore } from "../universe/store";
import type { DocumentFiles } from "./DocumentFiles";
import { saveUniverse } from "./saveUniverse";

/**
 * Handles the main window's close requests: with unsaved changes the close is held back and
 * `onHeld` shows the save-before-closing question; otherwise the window closes.
 */
export function guardWindowClose(onHeld: () => void): Promise<Unlisten> {
  return windowService.onCloseRequested((request) => {
    if (!universeStore.getState().isDirty) return;
    request.preventDefault();
    onHeld();
  });
}

const closeWindow = () => windowService.destroy();

/**
 * The question's Save: saves, then closes the window (or does what `close` does instead, such as
 * restarting after an update). `setBusy` is the question's busy flag, set while the save runs
 * and cleared when the window stays open: the save was cancelled in its dialog, or failed (then
 * the error box shows). Never rejects.
 */
export async function saveThenClose(
  files: DocumentFiles,
  setBusy: (busy: boolean) => void,
  close: () => Promise<void> = closeWindow,
): Promise<void> {
  setBusy(true);
  let saved: boolean;
  try {
    saved = await saveUniverse(files);
  } catch (error) {
    setBusy(false);
    await showErrorBox(currentDictionary().errors.save, error);
    return;
  }
  if (!saved) {
    setBusy(false);
    return;
  }
  await close().catch(() => setBusy(false));
}

/** The question's Don't save: the autosave copy goes, then the window closes (or `close` runs). Never rejects. */
export async function discardThenClose(files: DocumentFiles, close: () => Promise<void> = closeWindow): Promise<void> {
  await files.slot.delete().catch(() => undefined);
  // A window that will not close stays open for another try.
  await close().catch(() => undefined);
}
