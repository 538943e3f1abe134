import { setErrorScreenAutosave } from "../../frame/errorScreenAutosave";
import { eventService, runsInsideHost, type Unlisten } from "../../host";
import { startAutosaveTimer } from "./autosave";
import { guardWindowClose } from "./closeGuard";
import type { DocumentFiles } from "./DocumentFiles";
import { openFromLaterLaunch } from "./documentCommands";
import { runStartupSequence } from "./runStartupSequence";
import { saveBytesAhead } from "./saveBytesAhead";
import { snapshotWorkerPerDocument } from "./snapshotWorkerPerDocument";

/** What the document files need from the shell. */
export interface DocumentFilesShell {
  /**
   * Resolves once an in-app question can be shown: the shell is on screen with its ConfirmDialog
   * mounted, so the consent decision has been made. Start-up waits for it before it offers an
   * autosave copy for recovery. Never rejects.
   */
  questionsCanShow(): Promise<void>;
  /** A close of the window was held back for unsaved changes: show SaveBeforeCloseDialog. */
  onCloseHeld(): void;
}

function listenForLaterLaunches(files: DocumentFiles): Promise<Unlisten> {
  return eventService.listen<unknown>("open-universe-file", (path) => {
    if (typeof path === "string") void openFromLaterLaunch(files, path);
  });
}

/**
 * Starts the documents' side of the front end over the page's `files`; the shell calls it when it mounts, on
 * whatever screen shows first, and calls the returned function when it goes away. Starts the 30-second
 * autosave, the writing ahead of each opened document's bytes and the keeping of its snapshot worker
 * to its own saves, and hands the autosave writer to the error screen; inside the host, also the
 * window close guard and the listener for documents named by later launches. The start-up sequence
 * (pending document, last document, autosave recovery) runs once per page, however often this is called.
 */
export function startDocumentFiles(files: DocumentFiles, shell: DocumentFilesShell): () => void {
  setErrorScreenAutosave(() => files.slot.write());
  const stopAutosave = startAutosaveTimer(files.slot);
  const stopWritingAhead = saveBytesAhead();
  const stopKeepingSnapshotWorker = snapshotWorkerPerDocument();
  const listening = runsInsideHost() ? [guardWindowClose(shell.onCloseHeld), listenForLaterLaunches(files)] : [];
  files.startUpOnce(() => runStartupSequence(files, shell.questionsCanShow));
  return () => {
    stopAutosave();
    stopWritingAhead();
    stopKeepingSnapshotWorker();
    for (const listener of listening) void listener.then((unlisten) => unlisten()).catch(() => undefined);
  };
}
