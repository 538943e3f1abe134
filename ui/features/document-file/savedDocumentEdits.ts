import { EDIT_REFUSED, fileService, type KeptWrite } from "../../host";
import type { Universe } from "../universe/model";
import type { WrittenFile } from "./documentJsonBytes";
import { documentFilePieces } from "./model";

// The last document text a save wrote, as the host keeps it, so that the next save of the same file sends only
// what changed. Nothing while a save is under way, or after one failed.
let last: { path: string; kept: KeptWrite; written: WrittenFile } | null = null;

const isRefusal = (error: unknown) => typeof error === "string" && error.startsWith(EDIT_REFUSED);

/**
 * Writes the universe's document text to `path`, replacing the file: as an edit of the last text saved there when
 * the host still keeps it as it was written, else whole. The file holds the same bytes either way.
 */
export async function saveDocumentFile(path: string, universe: Universe): Promise<void> {
  const base = last?.path === path ? last : null;
  last = null;
  const keepAs = crypto.randomUUID();
  if (base !== null) {
    const { pieces, written } = await documentFilePieces(universe, base.written);
    try {
      await fileService.writeEdit(path, base.kept, pieces, keepAs);
      last = { path, kept: { id: keepAs, length: written.length }, written };
      return;
    } catch (error) {
      if (!isRefusal(error)) throw error;
    }
  }
  const { pieces, written } = await documentFilePieces(universe, null);
  await fileService.writeText(path, pieces as readonly Uint8Array<ArrayBuffer>[], keepAs);
  last = { path, kept: { id: keepAs, length: written.length }, written };
}
