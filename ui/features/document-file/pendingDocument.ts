import { readDocumentText, type DocumentText } from "./openedFileBase";
import { takePendingFile } from "./takePendingFile";

/** The document named at launch, and its text as the host read it. */
export interface PendingDocument {
  path: string;
  text: Promise<DocumentText>;
}

/**
 * Asks for the document named at launch and starts reading it: asked before the shell first renders, its text
 * crosses from the host meanwhile. The host hands it over once; null when there is none.
 */
export function readPendingDocument(): Promise<PendingDocument | null> {
  return takePendingFile().then((path) => {
    if (path === null) return null;
    const text = readDocumentText(path);
    // Its failure belongs to whoever opens the document.
    text.catch(() => undefined);
    return { path, text };
  });
}
