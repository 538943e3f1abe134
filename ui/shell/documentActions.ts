import {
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
 * The document commands as the shell offers them: each reports its own failure in the error box
 * and none waits for another, so a second Save while one waits for its dialog starts another.
 * `soundEnabled` decides the save chime.
 */
export function documentActions(soundEnabled: boolean): DocumentActions {
  return {
    onNew: () => void runNewCommand(),
    onOpen: () => void runOpenCommand(),
    onSave: () => void runSaveCommand(soundEnabled),
    onSaveAs: () => void runSaveAsCommand(soundEnabled),
    onDuplicate: () => void runDuplicateCommand(countUse),
    onDelete: () => void runDeleteWorldCommand(),
  };
}
