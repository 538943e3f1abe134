import { readDocumentText, type DocumentText } from "./openedFileBase";
import { takePendingFile } from "./takePendingFile";

/** The document named at launch, and its text as the host read it. */
export interface PendingDocument {
  path: string;
  text: Promise<DocumentText>;
}

let early: Promise<PendingDocument | null> | null = null;

function askForPendingDocument(): Promise<PendingDocument | null> {
  return takePendingFile().then((path) => {
    if (path === null) return null;
    const text = readDocumentText(path);
    // Its failure belongs to whoever opens the document.
    text.catch(() => undefined);
    return { path, text };
  });
}

/**
 * Asks for the document named at launch and starts reading it, so that its text crosses from the host while the
 * shell first renders; the start-up sequence takes it. Does nothing once asked.
 */
export function startReadingPendingDocument(): void {
  early ??= askForPendingDocument();
}

/** The document named at launch with its text, from startReadingPendingDocument if it ran; null when there is none. */
export function takePendingDocument(): Promise<PendingDocument | null> {
  const taken = early ?? askForPendingDocument();
  early = null;
  return taken;
}
