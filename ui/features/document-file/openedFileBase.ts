import { fileService } from "../../host";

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
