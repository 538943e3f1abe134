import { ChevronDown, ChevronUp } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { focusIsLost } from "../../../frame/mainField";
import { watchDictionary } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { buildExportSummary, formatEstimatedSize, type PublishSettings } from "../model";
import { PublishUiStore } from "./PublishUiStore";

export interface PublishExportActions {
  onExport(): void;
  onExportGlossary(): void;
  onExportReviewed(): void;
  onExportEpubAndPdf(): void;
}

export interface PublishFooterProps extends PublishExportActions {
  universe: Universe;
  settings: PublishSettings;
}

/** The export button, its menu of other exports and the summary line, at the foot of every step. */
export function PublishFooter({ universe, settings, ...actions }: PublishFooterProps) {
  const t = watchDictionary();
  const exporting = PublishUiStore((state) => state.exporting);
  const [menuOpen, setMenuOpen] = useState(false);
  const exportButton = useRef<HTMLButtonElement>(null);
  const wasExporting = useRef(exporting);
  // While an export runs its button is disabled and the save dialog holds the window, so the keyboard comes
  // back on the page itself: once the export is over the Export button takes it, and the next Tab goes on from
  // the foot of the page rather than from its top.
  useEffect(() => {
    if (wasExporting.current && !exporting && focusIsLost()) exportButton.current?.focus();
    wasExporting.current = exporting;
  }, [exporting]);
  const summary = buildExportSummary(universe, settings);
  const item = (action: () => void) => () => {
    setMenuOpen(false);
    action();
  };
  const optionsButton = useRef<HTMLButtonElement>(null);
  // Escape closes an open menu back to its button, and nothing else: the page stays.
  const closeMenuOnEscape = (event: KeyboardEvent) => {
    if (!menuOpen || event.key !== "Escape") return;
    event.preventDefault();
    setMenuOpen(false);
    optionsButton.current?.focus();
  };
  return (
    <div className="publish-footer" onKeyDown={closeMenuOnEscape}>
      <div className="publish-footer-buttons">
        <button ref={exportButton} type="button" className="publish-export" disabled={exporting} onClick={actions.onExport}>
          {exporting ? t.publish.exporting : t.publish.exportAction(t.publish.formatShortName[settings.format])}
        </button>
        <button
          ref={optionsButton}
          type="button"
          className="publish-export-options"
          aria-label={t.publish.exportOptions}
          aria-expanded={menuOpen}
          onClick={() => setMenuOpen(!menuOpen)}
        >
          {menuOpen ? <ChevronUp size={16} aria-hidden /> : <ChevronDown size={16} aria-hidden />}
        </button>
      </div>
      {menuOpen && (
        <>
          <div className="publish-menu-layer" onClick={() => setMenuOpen(false)} />
          <div className="publish-export-menu" role="menu">
            <div className="publish-menu-label">{t.publish.alsoExport}</div>
            {/* One export at a time: the entries wait while one runs. */}
            <button type="button" role="menuitem" disabled={exporting} onClick={item(actions.onExportGlossary)}>
              {t.publish.alsoGlossaryOnly}
            </button>
            <button type="button" role="menuitem" disabled={exporting} onClick={item(actions.onExportReviewed)}>
              {t.publish.alsoRevisedOnly}
            </button>
            <button type="button" role="menuitem" disabled={exporting} onClick={item(actions.onExportEpubAndPdf)}>
              {t.publish.alsoEpubPdf} <span className="publish-pill">{t.publish.alsoEpubPdfHint}</span>
            </button>
            <div className="publish-menu-divider" />
            <button type="button" role="menuitem" onClick={item(() => PublishUiStore.getState().setPresetDraft(""))}>
              {t.publish.saveAsPreset}
            </button>
          </div>
        </>
      )}
      <div className="publish-summary-line">
        {t.publish.summaryLine(
          summary.includedChapters,
          summary.words,
          formatEstimatedSize(summary.estimatedBytes, t.intlLocale),
        )}
      </div>
    </div>
  );
}
