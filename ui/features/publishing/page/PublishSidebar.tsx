import { watchDictionary } from "../../../i18n";
import { useUniverseStore, readUniverse } from "../../universe";
import { buildExportSummary, getPublishSettings, listIncludedChapters, publishRailStates, validateForEpub } from "../model";
import { addPreset, applyPreset } from "./publishPresets";
import { PublishRail } from "./PublishRail";
import { PublishUiStore } from "./PublishUiStore";

/** The field that names a new preset: Enter saves, Escape or leaving it closes it unsaved. */
function PresetNameField({ draft }: { draft: string }) {
  const t = watchDictionary();
  const setDraft = PublishUiStore((state) => state.setPresetDraft);
  return (
    <input
      className="publish-input"
      autoFocus
      value={draft}
      placeholder={t.publish.savePresetPrompt}
      onChange={(e) => setDraft(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === "Enter") addPreset(e.currentTarget.value);
        else if (e.key === "Escape") {
          // Taken: Escape closes the field, not the page.
          e.preventDefault();
          setDraft(null);
        }
      }}
      onBlur={() => setDraft(null)}
    />
  );
}

/** The publishing rail beside the page: steps, presets, the file's facts and what is still missing. */
export default function PublishSidebar() {
  const t = watchDictionary();
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  const section = PublishUiStore((state) => state.section);
  const setSection = PublishUiStore((state) => state.setSection);
  const draft = PublishUiStore((state) => state.presetDraft);
  if (universe === null) return null;

  const settings = getPublishSettings(universe);
  const summary = buildExportSummary(universe, settings);
  const missing = validateForEpub(universe, settings)
    .filter((check) => check.level === "error")
    .map((check) => t.publish.validation[check.key].toLowerCase())
    .join(", ");
  const excluded = universe.chapters.length - listIncludedChapters(universe, settings).length;
  const note = t.publish.readyNote(missing) + (excluded > 0 ? ` ${t.publish.excludedNote(excluded)}` : "");
  const hint =
    section === "metadata" ? t.publish.metadataHint : section === "content" ? t.publish.contentHint : t.publish.presetHint;

  return (
    <PublishRail states={publishRailStates(universe, settings)} active={section} onSelect={setSection} hint={hint}>
      <div className="publish-rail-block">
        <div className="publish-rail-heading">{t.publish.presets}</div>
        {(settings.presets ?? []).map((preset) => (
          <button
            key={preset.id}
            type="button"
            className={preset.id === settings.activePresetId ? "publish-preset active" : "publish-preset"}
            onClick={() => void applyPreset(preset)}
          >
            {preset.name}
          </button>
        ))}
        {draft === null ? (
          <button type="button" className="publish-preset add" onClick={() => PublishUiStore.getState().setPresetDraft("")}>
            {t.publish.savePreset}
          </button>
        ) : (
          <PresetNameField draft={draft} />
        )}
      </div>
      <div className="publish-rail-block">
        <div className="publish-rail-heading">{t.publish.inThisFile}</div>
        <div className="publish-rail-fact">
          {t.common.chapters(summary.includedChapters)} · {t.common.words(summary.words)}
        </div>
        <div className="publish-rail-fact">{t.publish.pagesFrontMatter(summary.frontMatterPages)}</div>
        <div className="publish-rail-fact">{t.publish.glossaryCount(summary.glossaryEntries)}</div>
        <div className="publish-rail-fact">{t.publish.printedPages(summary.printedPages)}</div>
      </div>
      <div className="publish-rail-status">
        <div className="publish-rail-heading">{t.publish.readyTitle}</div>
        <p className="publish-rail-status-note">{note}</p>
      </div>
    </PublishRail>
  );
}
