// Bundled by the end-to-end case document-files into one script that the case runs inside the real
// window, since the entry page does not load the document files yet: it drives them against the real host.
import { openUniverseFile } from "../../ui/features/document-file/openUniverse";
import { openRecentFile } from "../../ui/features/document-file/documentCommands";
import { saveUniverse } from "../../ui/features/document-file/saveUniverse";
import { parseDocumentFile, serializeDocumentFile } from "../../ui/features/document-file/model";
import { withVersionSnapshot } from "../../ui/features/snapshots/withVersionSnapshot";
import { fileService, pathService } from "../../ui/host";
import { universeStore } from "../../ui/features/universe/store";
import { generateUniverse } from "./generateUniverse";

async function timed(work: () => Promise<unknown>): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

const documentFiles = {
  /** Saves the generated universe as `fileName` in the data directory, reopens it, and reports the times. */
  async saveAndReopen(fileName: string) {
    const path = await pathService.join(await pathService.appDataDirectory(), fileName);
    // Opened under its path, so the save needs no dialog.
    universeStore.getState().setUniverse(generateUniverse(), path);
    const saveMs = await timed(saveUniverse);
    const saved = universeStore.getState().universe;
    universeStore.getState().closeUniverse();
    const reopenMs = await timed(() => openUniverseFile(path));
    const reopened = universeStore.getState();
    // The main steps one by one, to show where the time goes.
    const { versionSnapshots: _snapshots, ...withoutSnapshots } = saved!;
    let text = "";
    const steps = {
      snapshotMs: await timed(async () => withVersionSnapshot(withoutSnapshots)),
      serializeMs: await timed(async () => (text = serializeDocumentFile(saved!))),
      writeMs: await timed(() => fileService.writeText(path, text)),
      readMs: await timed(async () => (text = await fileService.readText(path))),
      parseMs: await timed(async () => parseDocumentFile(text)),
    };
    return {
      saveMs,
      reopenMs,
      steps,
      characters: text.length,
      sameUniverse: JSON.stringify(reopened.universe) === JSON.stringify(saved),
      filePath: reopened.filePath,
      isDirty: reopened.isDirty,
    };
  },
  /** Writes `text` into the data directory and opens it as a recent entry, as the start screen does. */
  async openBroken(fileName: string, text: string) {
    const path = await pathService.join(await pathService.appDataDirectory(), fileName);
    await fileService.writeText(path, text);
    return openRecentFile(path);
  },
  state: () => ({ name: universeStore.getState().universe?.name ?? null, filePath: universeStore.getState().filePath }),
};

export { documentFiles };
