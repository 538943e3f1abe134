import { askConfirm } from "../../frame/askConfirm";
import { showErrorBox } from "../../frame/showErrorBox";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { deleteAutosave, isAutosaveNewer, keepAutosaveCopy, readAutosave } from "./autosave";
import { openUniverseFile, reopenLastUniverse, type OpenedDocument } from "./openUniverse";
import { takePendingFile } from "./takePendingFile";

const documentGeneration = () => universeStore.getState().documentGeneration;

// Asked only once the question can show: asked earlier, it would be answered no at once and the
// copy deleted. Whatever the answer, a document opened meanwhile (a later launch) stays untouched.
async function offerRecovery(copy: Universe, reopened: OpenedDocument, questionsCanShow: () => Promise<void>) {
  keepAutosaveCopy(true);
  try {
    await questionsCanShow();
    if (documentGeneration() !== reopened.generation) return;
    const t = currentDictionary();
    // A copy of another universe is named, and the question says what no means: it holds that
    // universe's only record of its unsaved work.
    const body = copy.id === reopened.universe.id ? t.dialogs.recoverBody : t.dialogs.recoverOtherBody(copy.name);
    const yes = await askConfirm(body, { title: t.dialogs.recoverTitle, kind: "warning" });
    if (documentGeneration() !== reopened.generation) return;
    if (!yes) {
      await deleteAutosave().catch(() => undefined);
      return;
    }
    // Another universe's copy must not take over the reopened file's path.
    if (copy.id !== reopened.universe.id) universeStore.getState().closeUniverse();
    universeStore.getState().restoreUniverse(copy);
  } finally {
    keepAutosaveCopy(false);
  }
}

/**
 * The documents of start-up: the document named at launch; else the last document, with the
 * autosave copy offered when it holds later work on it or another universe's work; else the
 * autosave copy restored without a question. `questionsCanShow` resolves once an in-app
 * question can be shown. Rejects only when `questionsCanShow` does.
 */
export async function runStartupSequence(questionsCanShow: () => Promise<void>): Promise<void> {
  const startGeneration = documentGeneration();
  const pending = await takePendingFile();
  if (pending !== null) {
    try {
      await openUniverseFile(pending);
      return;
    } catch (error) {
      await showErrorBox(currentDictionary().errors.open, error);
    }
  }

  let reopened: OpenedDocument | null;
  try {
    reopened = await reopenLastUniverse();
  } catch {
    // The preferences cannot be read: nothing is reopened, restored or deleted.
    return;
  }

  const copy = await readAutosave().catch(() => null);
  if (copy === null) return;
  if (reopened === null) {
    if (documentGeneration() === startGeneration) universeStore.getState().restoreUniverse(copy);
    return;
  }
  if (copy.id === reopened.universe.id && !isAutosaveNewer(reopened.universe, copy)) return;
  await offerRecovery(copy, reopened, questionsCanShow);
}
