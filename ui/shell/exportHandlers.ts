import { dialogService } from "../host";
import { currentDictionary } from "../i18n";
import { showErrorBox } from "../frame/showErrorBox";
import { playExportChime } from "../sounds/playExportChime";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";
import { exportCurrentFormat, exportEpubAndPdf, exportGlossaryOnly, exportReviewedOnly } from "../features/publishing/export";

/** The four export handlers that the shell hands to the publishing page. */
export interface ExportHandlers {
  onExport(): Promise<void>;
  onExportGlossary(): Promise<void>;
  onExportReviewed(): Promise<void>;
  onExportEpubAndPdf(): Promise<void>;
}

export interface ExportHandlerShell {
  /** Whether an export runs: read at the moment a handler starts, so two quick clicks start one export. */
  isExporting(): boolean;
  setExporting(exporting: boolean): void;
  soundEnabled(): boolean;
}

function publishMessage(text: string): Promise<void> {
  return dialogService.message(text, { title: currentDictionary().publish.title });
}

/**
 * The handlers share one busy flag: while one export runs another does not start. The flag is cleared when
 * the export ends, after any message or error box it showed has been closed.
 */
export function exportHandlers(shell: ExportHandlerShell): ExportHandlers {
  const chime = () => {
    if (shell.soundEnabled()) playExportChime();
  };
  const run = (entry: () => Promise<void>) => async () => {
    if (shell.isExporting()) return;
    shell.setExporting(true);
    try {
      await entry();
    } catch (error) {
      await showErrorBox(currentDictionary().errors.export, error);
    } finally {
      shell.setExporting(false);
    }
  };
  return {
    onExport: run(async () => {
      const format = await exportCurrentFormat();
      if (format === null) return;
      if (format === "epub") void bumpUsageCounter("epubExports");
      chime();
    }),
    onExportGlossary: run(async () => {
      if ((await exportGlossaryOnly()) !== null) chime();
    }),
    onExportReviewed: run(async () => {
      const result = await exportReviewedOnly();
      if (result === "none") await publishMessage(currentDictionary().publish.noReviewedChapters);
      else if (result !== null) chime();
    }),
    onExportEpubAndPdf: run(async () => {
      const formats = await exportEpubAndPdf();
      if (formats === null || !formats.includes("epub")) return;
      void bumpUsageCounter("epubExports");
      chime();
      if (formats.length === 1) await publishMessage(currentDictionary().publish.epubAndPdfPartial);
    }),
  };
}
