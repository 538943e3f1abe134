import { watchDictionary } from "../../../i18n";
import { glossaryCountsByCategory, MENTION_MODES, type MentionMode, type TocDepth } from "../model";
import type { StepProps } from "./ContentSection";
import { PublishCheckbox, PublishRadio } from "./publishControls";
import { SegmentedControl } from "./SegmentedControl";

const MENTION_TEXTS = {
  hybrid: ["full", "fullDescription"],
  summaryOnly: ["summaryOnly", "summaryOnlyDescription"],
  none: ["none", "noneDescription"],
} as const satisfies Record<MentionMode, readonly [string, string]>;

/** The Content step's side panel: the glossary's categories, what mentions become, the contents. */
export function ContentPanel({ universe, settings, writer }: StepProps) {
  const t = watchDictionary();
  const counts = glossaryCountsByCategory(universe, settings);
  const excluded = settings.glossary.excludedCategoryIds;
  const isEpub = settings.format === "epub";
  const toc = settings.tocDepth ?? 0;
  return (
    <div className="publish-content-panel">
      <div className="publish-panel-label">{t.publish.backMatter.glossary}</div>
      <p className="publish-hint">{t.publish.glossaryPanelHint}</p>
      {universe.categories.map((category) => (
        <PublishCheckbox
          key={category.id}
          label={
            <span className="publish-category">
              <span className="publish-category-dot" style={{ background: category.color }} />
              {category.name}
              <span className="publish-category-count">{counts.get(category.id) ?? 0}</span>
            </span>
          }
          checked={!excluded.includes(category.id)}
          onChange={(on) =>
            writer.changeGroup("glossary", {
              excludedCategoryIds: on ? excluded.filter((id) => id !== category.id) : [...excluded, category.id],
            })
          }
        />
      ))}
      <PublishCheckbox
        label={t.publish.hidePrivateFields}
        checked={settings.glossary.hidePrivateFields}
        onChange={(hidePrivateFields) => writer.changeGroup("glossary", { hidePrivateFields })}
      />

      <hr className="publish-divider" />
      <div className="publish-panel-label">{t.publish.mentionsLabel}</div>
      {isEpub &&
        MENTION_MODES.map((mode) => (
          <PublishRadio
            key={mode}
            name="publish-mentions"
            label={t.epub[MENTION_TEXTS[mode][0]]}
            description={t.epub[MENTION_TEXTS[mode][1]]}
            checked={settings.mentions === mode}
            onSelect={() => writer.change({ mentions: mode })}
          />
        ))}
      <PublishCheckbox
        label={t.publish.mentionsLinkToGlossary}
        checked={settings.mentionsLinkToGlossary}
        disabled={isEpub && settings.mentions === "none"}
        onChange={(mentionsLinkToGlossary) => writer.change({ mentionsLinkToGlossary })}
      />
      <p className="publish-hint">{isEpub ? t.publish.mentionsIndependent : t.publish.mentionsPlainHint}</p>

      <hr className="publish-divider" />
      <div className="publish-panel-label">{t.publish.tocLabel}</div>
      <SegmentedControl<0 | TocDepth>
        label={t.publish.tocLabel}
        options={[
          { value: 0, label: t.publish.tocOff },
          { value: 1, label: t.publish.tocDepthName(1) },
          { value: 2, label: t.publish.tocDepthName(2) },
        ]}
        value={toc}
        onChange={(depth) => writer.change({ tocDepth: depth === 0 ? undefined : depth })}
      />
      <PublishCheckbox
        label={t.publish.tocFrontMatter}
        checked={settings.tocFrontMatter}
        disabled={settings.tocDepth === undefined}
        onChange={(tocFrontMatter) => writer.change({ tocFrontMatter })}
      />
      <PublishCheckbox
        label={t.publish.tocBackMatter}
        checked={settings.tocBackMatter}
        disabled={settings.tocDepth === undefined}
        onChange={(tocBackMatter) => writer.change({ tocBackMatter })}
      />
      <PublishCheckbox
        label={t.publish.chapterPageBreak}
        checked={settings.chapterStartsOnNewPage}
        onChange={(chapterStartsOnNewPage) => writer.change({ chapterStartsOnNewPage })}
      />
    </div>
  );
}
