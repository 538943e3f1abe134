import { showErrorBox } from "../../frame/showErrorBox";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import type { DocumentFiles } from "./DocumentFiles";
import { isAutosaveNewer, type AutosaveSlot } from "./autosave";
import { openDocumentFile, reopenLastUniverse, tellSaveInterrupted } from "./openUniverse";
import { offerKeptCopies } from "./keptCopyOffers";
import { offerRecoveryCopy } from "./recoveryOffer";

const documentGeneration = () => universeStore.getState().documentGeneration;

const SET_ASIDE_WARNING = "Não foi possível guardar a cópia automática para a próxima abertura:";

// What the slot holds of another universe, or later work on the open one, goes to a kept copy before the slot
// is first written; the kept copies are then offered. A slot that cannot be moved stays as it is.
async function setSlotAsideUnlessOlder(slot: AutosaveSlot, open: Universe | null, copy: Universe): Promise<void> {
  if (open !== null && copy.id === open.id && !isAutosaveNewer(open, copy)) return;
  await slot.setAside("movedAside").catch((error: unknown) => console.warn(SET_ASIDE_WARNING, error));
}

/**
 * The documents of start-up: the document named at launch; else the last document (the whole text of a save
 * of it that did not finish opening in its place, or a copy standing in for it offered when it does not
 * open); else the autosave copy restored without a question. Another universe's autosave copy, or later work
 * on the open one, is moved to a kept copy before anything can write the slot, and then the kept copies are
 * offered, one question per universe, however the program was started: open, keep for later, or discard.
 * `questionsCanShow` resolves once an in-app question can be shown. Rejects only when `questionsCanShow` does.
 */
export async function runStartupSequence(files: DocumentFiles, questionsCanShow: () => Promise<void>): Promise<void> {
  const startGeneration = documentGeneration();
  const pending = await files.pendingDocument();
  if (pending !== null) {
    try {
      const opened = await openDocumentFile(files, pending.path, questionsCanShow, pending.takeText());
      const copy = await files.slot.read().catch(() => null);
      if (copy !== null) await setSlotAsideUnlessOlder(files.slot, opened ?? universeStore.getState().universe, copy);
      await offerKeptCopies(files, questionsCanShow);
      return;
    } catch (error) {
      await showErrorBox(currentDictionary().errors.open, error);
    }
  }

  let reopened: Awaited<ReturnType<typeof reopenLastUniverse>>;
  try {
    reopened = await reopenLastUniverse(files);
  } catch {
    // The preferences cannot be read: nothing is reopened, restored or deleted.
    return;
  }

  const copy = await files.slot.read().catch(() => null);
  if (copy !== null) {
    if (reopened.opened === null && documentGeneration() === startGeneration) universeStore.getState().restoreUniverse(copy);
    else await setSlotAsideUnlessOlder(files.slot, reopened.opened?.universe ?? universeStore.getState().universe, copy);
  }
  if (reopened.opened !== null && reopened.interrupted)
    await tellSaveInterrupted(reopened.opened.universe.name, questionsCanShow);
  if (reopened.offer !== null && (await offerRecoveryCopy(files, reopened.offer, questionsCanShow)) === null) return;
  const asked = reopened.offer?.copy.universe.id;
  await offerKeptCopies(files, questionsCanShow, (universeId) => universeId !== asked);
}
