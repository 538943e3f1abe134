import { watchDictionary } from "../../../i18n";
import { APP_VERSION } from "../../document-file/model";
import { buildExportSummary, exportFileName, formatEstimatedSize } from "../model";
import type { StepProps } from "./ContentSection";
import { PublishField } from "./publishControls";

/** The Format step's side panel: what the export will hold, and the file name it gets. */
export function FormatPanel({ universe, settings, writer }: StepProps) {
  const t = watchDictionary();
  const summary = buildExportSummary(universe, settings);
  const rows: [string, string][] = [
    [t.publish.summaryFormat, t.publish.formatName[settings.format]],
    [t.publish.summaryChapters, `${summary.includedChapters} / ${summary.totalChapters}`],
    [t.publish.summaryWords, summary.words.toLocaleString(t.intlLocale)],
    [t.publish.summaryGlossary, t.publish.summaryGlossaryCards(summary.glossaryEntries)],
    [t.publish.summarySize, formatEstimatedSize(summary.estimatedBytes, t.intlLocale)],
  ];
  return (
    <div className="publish-format-panel">
      <div className="publish-panel-label">{t.publish.exportSummary}</div>
      <dl className="publish-summary">
        {rows.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <hr className="publish-divider" />
      <PublishField label={t.publish.fileName}>
        <input
          className="publish-input mono"
          value={settings.fileNameTemplate}
          onChange={(e) => writer.change({ fileNameTemplate: e.target.value })}
        />
      </PublishField>
      <div className="publish-file-name mono">{exportFileName(universe, settings, APP_VERSION)}</div>
      <p className="publish-hint">{t.publish.variablesHint("{titulo} {versao} {data}")}</p>
    </div>
  );
}
