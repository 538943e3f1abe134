import { fileService } from "../../host";
import { universeStore } from "../universe/store";
import type { AutosaveSlot } from "./autosave";
import { clearLastOpenedFile } from "./recentFiles";

/**
 * Deletes the open universe's file, forgets it as the document to reopen and closes it. Its
 * autosave copy in `slot` goes too, so a deleted world does not come back at the next start; the
 * recent list keeps the path until opening it fails.
 */
export async function deleteUniverseFile(slot: AutosaveSlot): Promise<void> {
  const { universe, filePath } = universeStore.getState();
  if (filePath !== null && (await fileService.exists(filePath))) await fileService.remove(filePath);
  await clearLastOpenedFile();
  universeStore.getState().closeUniverse();
  // Closed first, so no autosave tick can write the copy again.
  if (universe !== null) await slot.deleteOf(universe.id).catch(() => undefined);
}
