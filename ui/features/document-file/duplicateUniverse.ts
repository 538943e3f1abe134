import { currentDictionary } from "../../i18n";
import { newId } from "../rich-text/newId";
import { nowIso } from "../rich-text/nowIso";
import { withVersionSnapshot } from "../snapshots/withVersionSnapshot";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import type { DocumentFiles } from "./DocumentFiles";
import { addRecentFile } from "./recentFiles";
import { askDocumentPath, writeDocumentFile } from "./saveUniverse";

const COPY_SUFFIX = " (cópia)";

// A new universe with the same content, unsaved changes included; its history starts afresh.
function copyOf(universe: Universe): Universe {
  const { writingStats: _stats, versionSnapshots: _snapshots, ...kept } = universe;
  const now = nowIso();
  return withVersionSnapshot({ ...kept, id: newId(), name: universe.name + COPY_SUFFIX, createdAt: now, updatedAt: now });
}

/**
 * Writes a copy of the open universe to a file chosen in the save dialog, and makes the copy the
 * open, saved document. The original's file, autosave copy and recent entry stay as they were.
 * Resolves to whether a copy was written; fails when it cannot be written, the open document
 * staying as it was.
 */
export function duplicateUniverse(files: DocumentFiles): Promise<boolean> {
  return files.oneSaveAtATime(async () => {
    const { universe } = universeStore.getState();
    if (universe === null) return false;
    // The copy is of the file too: the keys it was opened from, beside the universe, go with it.
    const keys = files.open.fileKeys;
    const copy = copyOf(universe);
    const path = await askDocumentPath(copy.name, currentDictionary().topBar.duplicate);
    if (path === null) return false;
    await writeDocumentFile(path, copy, keys);
    universeStore.getState().setUniverse(copy, path);
    files.open.keepFileKeys(keys);
    await addRecentFile(path, copy.name);
    return true;
  });
}
