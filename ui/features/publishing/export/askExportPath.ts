import { APP_VERSION, dialogTitle, proposedSavePath } from "../../document-file/model";
import { dialogService } from "../../../host";
import { currentDictionary } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { universeStore } from "../../universe/store";
import { exportFileName, type PublishFormat, type PublishSettings } from "../model";
import { EXPORT_FILE_FILTERS } from "./exportFileFilters";

/**
 * Asks where the book goes in the save dialog, titled by the export's action and proposing the export's
 * file name beside the open document; null when cancelled.
 */
export function askExportPath(
  universe: Universe,
  settings: PublishSettings,
  format: PublishFormat,
  suffix: string,
): Promise<string | null> {
  const t = currentDictionary().publish;
  const name = exportFileName(universe, { ...settings, format }, APP_VERSION, new Date(), suffix);
  return dialogService.save({
    title: dialogTitle(t.exportAction(t.formatShortName[format])),
    defaultPath: proposedSavePath(name, universeStore.getState().filePath),
    filters: EXPORT_FILE_FILTERS[format],
  });
}
