import { askChoice } from "../../frame/askConfirm";
import { currentDictionary } from "../../i18n";

/** What the writer wants of a save over a document another program changed since it was opened or saved. */
export type ChangedDocumentAnswer = "saveElsewhere" | "overwrite" | "cancel";

/**
 * Asks before a save writes over another program's change to the document of `universeName`. Enter answers with
 * the answer that loses neither text, saving elsewhere; Escape, and a question that cannot show, cancel.
 */
export async function askAboutChangedDocument(universeName: string): Promise<ChangedDocumentAnswer> {
  const t = currentDictionary();
  const answer = await askChoice(t.dialogs.changedOnDiskBody(universeName), {
    title: t.dialogs.changedOnDiskTitle,
    kind: "question",
    confirmLabel: t.dialogs.changedOnDiskSaveElsewhere,
    alternativeLabel: t.dialogs.changedOnDiskOverwrite,
  });
  if (answer === "alternative") return "overwrite";
  return answer ? "saveElsewhere" : "cancel";
}
