import { askConfirm } from "../../frame/askConfirm";
import { currentDictionary } from "../../i18n";
import { universeStore } from "../universe/store";
import type { AutosaveSlot } from "./autosave";

/**
 * Whether the open document may be replaced: at once when it has no unsaved changes, else by the
 * user's answer to the unsaved-changes question. Agreeing also deletes the autosave copy from `slot`.
 */
export async function confirmDiscardChanges(slot: AutosaveSlot): Promise<boolean> {
  if (!universeStore.getState().isDirty) return true;
  const t = currentDictionary();
  if (!(await askConfirm(t.dialogs.unsavedBody, { title: t.dialogs.unsavedTitle, kind: "warning" }))) return false;
  await slot.delete().catch(() => undefined);
  return true;
}
