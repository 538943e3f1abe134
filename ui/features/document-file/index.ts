export { discardThenClose, saveThenClose } from "./closeGuard";
export { DocumentFiles } from "./DocumentFiles";
export { confirmDiscardChanges } from "./confirmDiscardChanges";
export { deleteUniverseFile } from "./deleteUniverseFile";
export {
  openRecentFile,
  runDeleteWorldCommand,
  runDuplicateCommand,
  runNewCommand,
  runOpenCommand,
  runSaveAsCommand,
  runSaveCommand,
} from "./documentCommands";
export { duplicateUniverse } from "./duplicateUniverse";
export { fileNameSafeText } from "./fileNameCharacters";
export { APP_VERSION, compareVersions, displayNameFromPath, isNewerVersion } from "./model";
export { openUniverseDialog, openUniverseFile } from "./openUniverse";
export { readPendingDocument, type PendingDocument } from "./pendingDocument";
export { getRecentFileName, getRecentFiles, removeRecentFile } from "./recentFiles";
export { SaveBeforeCloseDialog, type SaveBeforeCloseDialogProps } from "./SaveBeforeCloseDialog";
export { saveUniverse, saveUniverseAs } from "./saveUniverse";
export { startDocumentFiles, type DocumentFilesShell } from "./startDocumentFiles";
