import { askChoice } from "../../frame/askConfirm";
import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import type { DocumentFiles } from "./DocumentFiles";
import type { OpenedFileKeys } from "./openedFileKeys";

/** A copy of unsaved work that can be offered: the universe, and what keeping and discarding it do. */
export interface RecoveryCopy {
  universe: Universe;
  /** The keys of the file the work was opened from that this version does not write itself; none when it had none. */
  fileKeys?: OpenedFileKeys;
  /** Removes the copy; called on an explicit discard only, or once opened when `goesOnceOpened`. */
  remove(): Promise<void>;
  /** Puts the copy where the next start offers it again, when it is not there already. */
  keep?(): Promise<void>;
  /** Once opened and written to the autosave slot, the copy is redundant and goes: a kept copy. */
  goesOnceOpened?: boolean;
}

/**
 * What the question says of the copy: later work on the open document, work on it kept for later, another
 * universe's, a broken document's.
 */
export type RecoveryQuestion = "laterWork" | "keptWork" | "otherUniverse" | "brokenDocument";

export interface RecoveryOffer {
  copy: RecoveryCopy;
  question: RecoveryQuestion;
  /** The document path the copy opens under; null opens it without one. */
  path: string | null;
  /** The store's document generation the offer was made for. */
  generation: number;
}

type RecoveryAnswer = "open" | "keep" | "discard";

// Every copy is named the same three ways, and only the discard button throws it away: Cancel, Escape and a
// question that cannot show keep it.
async function askAboutCopy(question: RecoveryQuestion, name: string): Promise<RecoveryAnswer> {
  const t = currentDictionary();
  const bodies: Record<RecoveryQuestion, string> = {
    laterWork: t.dialogs.recoverBody,
    keptWork: t.dialogs.recoverKeptBody(name),
    otherUniverse: t.dialogs.recoverOtherBody(name),
    brokenDocument: t.dialogs.recoverBrokenBody(name),
  };
  const answer = await askChoice(bodies[question], {
    title: t.dialogs.recoverTitle,
    kind: "question",
    confirmLabel: t.dialogs.recoverOtherOpen,
    alternativeLabel: t.dialogs.recoverOtherDiscard,
    cancelLabel: t.dialogs.recoverOtherKeep,
  });
  if (answer === "alternative") return "discard";
  return answer ? "open" : "keep";
}

function openCopy(files: DocumentFiles, { universe, fileKeys }: RecoveryCopy, path: string | null): void {
  const store = universeStore.getState();
  if (path === null) store.closeUniverse();
  else if (store.filePath !== path) store.setUniverse(universe, path);
  universeStore.getState().restoreUniverse(universe);
  files.open.keepFileKeys(fileKeys);
}

const RECOVERY_WARNING = "Não foi possível guardar a cópia recuperada:";

/**
 * Asks about a copy once questions can show, and does what the answer says. Opening makes the copy the open
 * document, unsaved, and writes it to the autosave slot of `files` at once (moving aside what the slot held of another
 * universe); a kept copy goes only once that write succeeded. Unsaved work of the document it replaces is
 * written to the slot before; when that fails, the copy is not opened. Whatever the answer, a document opened
 * meanwhile stays untouched, and so does the copy. Resolves to the document generation the offer leaves open,
 * or null when another document was opened meanwhile.
 */
export async function offerRecoveryCopy(
  files: DocumentFiles,
  offer: RecoveryOffer,
  questionsCanShow: () => Promise<void>,
): Promise<number | null> {
  const stillOpen = () => universeStore.getState().documentGeneration === offer.generation;
  await questionsCanShow();
  if (!stillOpen()) return null;
  const answer = await askAboutCopy(offer.question, offer.copy.universe.name);
  if (!stillOpen()) return null;
  if (answer === "keep") {
    await offer.copy.keep?.().catch((error: unknown) => console.warn(RECOVERY_WARNING, error));
  } else if (answer === "discard") {
    await offer.copy.remove().catch(() => undefined);
  } else {
    return openAndAutosave(files, offer);
  }
  return stillOpen() ? offer.generation : null;
}

async function openAndAutosave(files: DocumentFiles, { copy, path }: RecoveryOffer): Promise<number | null> {
  try {
    // Unsaved work the copy replaces goes to the slot first, from where the next write moves it aside.
    if (universeStore.getState().isDirty) await files.slot.write();
  } catch (error) {
    console.warn(RECOVERY_WARNING, error);
    return universeStore.getState().documentGeneration;
  }
  openCopy(files, copy, path);
  const opened = universeStore.getState().documentGeneration;
  try {
    await files.slot.write();
    if (copy.goesOnceOpened) await copy.remove();
  } catch (error) {
    console.warn(RECOVERY_WARNING, error);
  }
  return universeStore.getState().documentGeneration === opened ? opened : null;
}
