import { askChoice, askConfirm } from "../../frame/askConfirm";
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
  let keptForLater = false;
  try {
    await questionsCanShow();
    if (documentGeneration() !== reopened.generation) return;
    const answer = copy.id === reopened.universe.id ? await askAboutLaterWork() : await askAboutOtherUniverse(copy);
    if (documentGeneration() !== reopened.generation) return;
    if (answer === "keep") {
      keptForLater = true;
      return;
    }
    if (answer === "discard") {
      keepAutosaveCopy(false);
      await deleteAutosave().catch(() => undefined);
      return;
    }
    // Another universe's copy must not take over the reopened file's path.
    if (copy.id !== reopened.universe.id) universeStore.getState().closeUniverse();
    universeStore.getState().restoreUniverse(copy);
  } finally {
    keepAutosaveCopy(keptForLater);
  }
}

type RecoveryAnswer = "open" | "keep" | "discard";

// Later work on the reopened universe: no throws it away.
async function askAboutLaterWork(): Promise<RecoveryAnswer> {
  const t = currentDictionary();
  const yes = await askConfirm(t.dialogs.recoverBody, { title: t.dialogs.recoverTitle, kind: "warning" });
  return yes ? "open" : "discard";
}

// Another universe's copy is that universe's only record of its unsaved work: it is named, and only the
// discard button throws it away; Cancel and Escape keep it for the next start.
async function askAboutOtherUniverse(copy: Universe): Promise<RecoveryAnswer> {
  const t = currentDictionary();
  const answer = await askChoice(t.dialogs.recoverOtherBody(copy.name), {
    title: t.dialogs.recoverTitle,
    kind: "question",
    confirmLabel: t.dialogs.recoverOtherOpen,
    alternativeLabel: t.dialogs.recoverOtherDiscard,
    cancelLabel: t.dialogs.recoverOtherKeep,
  });
  if (answer === "alternative") return "discard";
  return answer ? "open" : "keep";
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
