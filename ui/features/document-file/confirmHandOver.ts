import { askChoice } from "../../frame/askConfirm";
import { currentDictionary } from "../../i18n";
import { universeStore } from "../universe/store";
import type { AutosaveSlot } from "./autosave";

const KEEP_WARNING = "Não foi possível guardar as alterações para depois:";

/**
 * Whether a document handed over by a later launch may replace the open one: at once when it has no unsaved
 * changes, else by the user's answer. Keep for later, the answer that loses nothing, writes the work to a kept
 * copy, offered at every start until it is opened or discarded; when that fails, the document stays open.
 * Discard changes deletes the autosave copy from `slot`. Cancel, Escape or a question that cannot show keep the
 * document.
 */
export async function confirmHandOver(slot: AutosaveSlot): Promise<boolean> {
  const { isDirty, universe } = universeStore.getState();
  if (!isDirty || universe === null) return true;
  const t = currentDictionary();
  const answer = await askChoice(t.dialogs.handOverBody(universe.name), {
    title: t.dialogs.unsavedTitle,
    kind: "question",
    confirmLabel: t.dialogs.recoverOtherKeep,
    alternativeLabel: t.dialogs.recoverOtherDiscard,
  });
  if (answer === false) return false;
  if (answer === "alternative") {
    await slot.delete().catch(() => undefined);
    return true;
  }
  try {
    await slot.write();
    await slot.setAside("keptForLater");
    return true;
  } catch (error) {
    console.warn(KEEP_WARNING, error);
    return false;
  }
}
