import { fileService } from "../../host";
import type { Universe } from "../universe/model";
import { parseDocumentFile } from "./model";

/**
 * The universe of the copy an unfinished in-place save of this document left, when there is one that reads
 * as a document and differs from `documentText` (the document's text on disk, null when it cannot be read).
 */
export async function readInPlaceCopy(documentPath: string, documentText: string | null): Promise<Universe | null> {
  try {
    const path = await fileService.interruptedSaveCopy(documentPath);
    if (path === null) return null;
    const text = await fileService.readText(path);
    return text === documentText ? null : parseDocumentFile(text).universe;
  } catch (error) {
    console.warn("Não foi possível ler a cópia de um salvamento interrompido:", error);
    return null;
  }
}
