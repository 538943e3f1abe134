import { readDocumentText, type DocumentText } from "./openedFileBase";
import { takePendingFile } from "./takePendingFile";

/** The document named at launch, and its text as the host read it. */
export interface PendingDocument {
  path: string;
  /**
   * The read of its text, handed over once: the document named at launch is kept for the page's whole life, and a
   * text of tens of megabytes must not stay with it beside the universe opened from it. A later call reads anew.
   */
  takeText(): Promise<DocumentText>;
}

/**
 * Asks for the document named at launch and starts reading it: asked before the shell first renders, its text
 * crosses from the host meanwhile. The host hands it over once; null when there is none.
 */
export function readPendingDocument(): Promise<PendingDocument | null> {
  return takePendingFile().then((path) => {
    if (path === null) return null;
    let text: Promise<DocumentText> | null = readDocumentText(path);
    // Its failure belongs to whoever opens the document.
    text.catch(() => undefined);
    return {
      path,
      takeText() {
        const taken = text ?? readDocumentText(path);
        text = null;
        return taken;
      },
    };
  });
}
