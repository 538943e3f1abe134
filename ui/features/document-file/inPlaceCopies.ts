import { fileService, pathService } from "../../host";
import type { Universe } from "../universe/model";
import { parseDocumentFile } from "./model";

// Where the host puts the whole new text of a document before it writes the document over in place, named
// by the SHA-256 of the document's path; it removes the copy once the document is written.
const IN_PLACE_COPIES_FOLDER = "in-place-saves";

async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/** The path of the copy an unfinished in-place save of the document at `documentPath` left. */
export async function inPlaceCopyPath(documentPath: string): Promise<string> {
  const directory = await pathService.join(await pathService.appDataDirectory(), IN_PLACE_COPIES_FOLDER);
  return pathService.join(directory, await sha256Hex(documentPath));
}

/**
 * The universe of the copy an unfinished in-place save of this document left, when there is one that reads
 * as a document and differs from `documentText` (the document's text on disk, null when it cannot be read).
 */
export async function readInPlaceCopy(documentPath: string, documentText: string | null): Promise<Universe | null> {
  try {
    const path = await inPlaceCopyPath(documentPath);
    if (!(await fileService.exists(path))) return null;
    const text = await fileService.readText(path);
    return text === documentText ? null : parseDocumentFile(text).universe;
  } catch (error) {
    console.warn("Não foi possível ler a cópia de um salvamento interrompido:", error);
    return null;
  }
}
