import { askConfirm } from "../../frame/askConfirm";
import { showErrorBox } from "../../frame/showErrorBox";
import { currentDictionary } from "../../i18n";
import type { CountUse } from "../../preferences/UsageCounters";
import { playSaveChime } from "../../sounds/playSaveChime";
import { universeStore } from "../universe/store";
import type { DocumentFiles } from "./DocumentFiles";
import { confirmDiscardChanges } from "./confirmDiscardChanges";
import { confirmHandOver } from "./confirmHandOver";
import { deleteUniverseFile } from "./deleteUniverseFile";
import { duplicateUniverse } from "./duplicateUniverse";
import { openUniverseDialog, openUniverseFile } from "./openUniverse";
import { removeRecentFile } from "./recentFiles";
import { saveUniverse, saveUniverseAs } from "./saveUniverse";

type ErrorContext = "open" | "save" | "duplicate" | "remove";

// A failed command shows the error box with its context; the commands themselves never reject.
async function reportingFailure<Result>(context: ErrorContext, command: () => Promise<Result>): Promise<Result | undefined> {
  try {
    return await command();
  } catch (error) {
    await showErrorBox(currentDictionary().errors[context], error);
    return undefined;
  }
}

// The Delete world question is fixed Portuguese in both languages.
const DELETE_WORLD_TITLE = "Excluir mundo";
const deleteWorldQuestion = (name: string) => `Excluir "${name}" apaga o arquivo do disco e não pode ser desfeito. Continuar?`;

/** New world: after the unsaved-changes question, the open universe closes (the start screen follows). */
export async function runNewCommand(files: DocumentFiles): Promise<void> {
  if (await confirmDiscardChanges(files.slot)) universeStore.getState().closeUniverse();
}

/** Open: after the unsaved-changes question, a document picked in the open dialog. */
export async function runOpenCommand(files: DocumentFiles): Promise<void> {
  if (await confirmDiscardChanges(files.slot)) await reportingFailure("open", () => openUniverseDialog(files));
}

async function saveWithChime(save: () => Promise<boolean>, soundEnabled: boolean): Promise<void> {
  if ((await reportingFailure("save", save)) && soundEnabled) playSaveChime();
}

/** Save, with the save chime when it wrote the file and sounds are on. */
export function runSaveCommand(files: DocumentFiles, soundEnabled: boolean): Promise<void> {
  return saveWithChime(() => saveUniverse(files), soundEnabled);
}

/** Save as, with the same chime rule. */
export function runSaveAsCommand(files: DocumentFiles, soundEnabled: boolean): Promise<void> {
  return saveWithChime(() => saveUniverseAs(files), soundEnabled);
}

/** Duplicate world: a written copy counts as a universe created. */
export async function runDuplicateCommand(files: DocumentFiles, countUse: CountUse): Promise<void> {
  if (await reportingFailure("duplicate", () => duplicateUniverse(files))) countUse("universesCreated");
}

/** Delete world, after its question (the start screen follows). */
export async function runDeleteWorldCommand(files: DocumentFiles): Promise<void> {
  const universe = universeStore.getState().universe;
  if (universe === null) return;
  if (!(await askConfirm(deleteWorldQuestion(universe.name), { title: DELETE_WORLD_TITLE, kind: "warning" }))) return;
  await reportingFailure("remove", () => deleteUniverseFile(files.slot));
}

/**
 * The start screen's recent entry: opens it; when that fails the path leaves the recent list and
 * the error box shows. Resolves to whether it opened, so the screen can drop a failed entry.
 */
export async function openRecentFile(files: DocumentFiles, path: string): Promise<boolean> {
  try {
    await openUniverseFile(files, path);
    return true;
  } catch (error) {
    await removeRecentFile(path).catch(() => undefined);
    await showErrorBox(currentDictionary().errors.open, error);
    return false;
  }
}

/**
 * A document named by a later launch: opened after the hand-over question; the document already open is
 * left as it is (the host brings the window forward). Failures of launches that come in a flood share their
 * error boxes (see LaterLaunchFailures).
 */
export async function openFromLaterLaunch(files: DocumentFiles, path: string): Promise<void> {
  if (universeStore.getState().filePath === path) return;
  if (!(await confirmHandOver(files.slot))) return;
  try {
    await openUniverseFile(files, path);
  } catch (error) {
    await files.laterLaunchFailures.report(error);
  }
}
