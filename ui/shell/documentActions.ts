import {
  type DocumentFiles,
  runDeleteWorldCommand,
  runDuplicateCommand,
  runNewCommand,
  runOpenCommand,
  runSaveAsCommand,
  runSaveCommand,
} from "../features/document-file";
import { countUse } from "../usage/bumpUsageCounter";

/** The document actions of the project menu and the shortcuts. */
export interface DocumentActions {
  onNew(): void;
  onOpen(): void;
  onSave(): void;
  onSaveAs(): void;
  onDuplicate(): void;
  onDelete(): void;
}

/**
 * The document commands over the page's `files`, as the shell offers them: each reports its own failure in the
 * error box and none waits for another, so a second Save while one waits for its dialog starts another.
 * `soundEnabled` decides the save chime.
 */
export function documentActions(files: DocumentFiles, soundEnabled: boolean): DocumentActions {
  return {
    onNew: () => void runNewCommand(files),
    onOpen: () => void runOpenCommand(files),
    onSave: () => void runSaveCommand(files, soundEnabled),
    onSaveAs: () => void runSaveAsCommand(files, soundEnabled),
    onDuplicate: () => void runDuplicateCommand(files, countUse),
    onDelete: () => void runDeleteWorldCommand(files),
  };
}
