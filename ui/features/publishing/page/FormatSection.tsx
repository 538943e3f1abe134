import { watchDictionary } from "../../../i18n";
import {
  BODY_FONTS,
  CHAPTER_OPENINGS,
  isEmbeddableFont,
  normalizeBodyFont,
  PDF_PAGE_SIZES,
  PUBLISH_FORMATS,
  SCENE_SEPARATOR_KEYS,
  SCENE_SEPARATORS,
} from "../model";
import { getPdfSettings } from "../writers";
import type { StepProps } from "./ContentSection";
import { interiorPreview } from "./interiorPreview";
import { PublishCheckbox, PublishField } from "./publishControls";
import { SegmentedControl } from "./SegmentedControl";

/** The start of the first included chapter's text, in the chosen format's typography. */
function InteriorPreview({ universe, settings }: Omit<StepProps, "writer">) {
  const t = watchDictionary();
  const { typography } = settings;
  const preview = interiorPreview(universe, settings, t);
  return (
    <div className="publish-interior">
      <div className="publish-panel-label">{t.publish.interiorPreview}</div>
      <div
        className={`publish-interior-page opening-${typography.chapterOpening}`}
        style={{ fontFamily: preview.fontFamily, fontSize: `${typography.sizePt}pt`, lineHeight: typography.lineHeight }}
      >
        <div className="publish-interior-kicker">{t.publish.chaptersLabel.toUpperCase()}</div>
        <div className="publish-interior-title">{preview.title}</div>
        <p className="publish-interior-text">{preview.text}</p>
        <div className="publish-interior-separator">{preview.separator}</div>
      </div>
      <p className="publish-hint">{t.publish.interiorPreviewHint}</p>
    </div>
  );
}

/** The Format step's centre: the format cards, the typography, the PDF and EPUB options and a preview. */
export function FormatSection({ universe, settings, writer }: StepProps) {
  const t = watchDictionary();
  const { format, typography } = settings;
  const font = normalizeBodyFont(typography.font);
  const pdf = getPdfSettings(settings);
  const printed = format === "epub" || format === "pdf";
  const typographyChange = writer.changeGroup.bind(null, "typography");
  return (
    <div className="publish-format">
      <div className="publish-format-cards">
        {PUBLISH_FORMATS.map((key) => (
          <button
            key={key}
            type="button"
            className={key === format ? "publish-format-card active" : "publish-format-card"}
            aria-pressed={key === format}
            onClick={() => writer.change({ format: key })}
          >
            <span className="publish-format-name">{t.publish.formatName[key]}</span>
            <span className="publish-format-description">{t.publish.formatDescription[key]}</span>
          </button>
        ))}
      </div>
      <div className="publish-format-body">
        <div className="publish-format-controls">
          <div className="publish-panel-label">{t.publish.typography}</div>
          {format === "epub" && (
            <PublishField label={t.publish.typographyFont}>
              <SegmentedControl
                label={t.publish.typographyFont}
                options={BODY_FONTS.map((name) => ({ value: name, label: name }))}
                value={font}
                onChange={(name) => typographyChange({ font: name })}
              />
            </PublishField>
          )}
          {printed && (
            <>
              <PublishField label={`${t.publish.typographySize} · ${typography.sizePt} pt`}>
                <input
                  type="range"
                  aria-label={t.publish.typographySize}
                  min={8}
                  max={16}
                  step={0.5}
                  value={typography.sizePt}
                  onChange={(e) => typographyChange({ sizePt: Number(e.target.value) })}
                />
              </PublishField>
              <PublishField
                label={`${t.publish.typographyLineHeight} · ${typography.lineHeight.toLocaleString(t.intlLocale, { minimumFractionDigits: 1 })}`}
              >
                <input
                  type="range"
                  aria-label={t.publish.typographyLineHeight}
                  min={1.1}
                  max={2}
                  step={0.05}
                  value={typography.lineHeight}
                  onChange={(e) => typographyChange({ lineHeight: Number(e.target.value) })}
                />
              </PublishField>
              <PublishField label={t.publish.typographyOpening}>
                <SegmentedControl
                  label={t.publish.typographyOpening}
                  options={CHAPTER_OPENINGS.map((opening) => ({ value: opening, label: t.publish.openingName[opening] }))}
                  value={typography.chapterOpening}
                  onChange={(chapterOpening) => typographyChange({ chapterOpening })}
                />
              </PublishField>
            </>
          )}
          <PublishField label={t.publish.typographySeparator}>
            <SegmentedControl
              label={t.publish.typographySeparator}
              options={SCENE_SEPARATOR_KEYS.map((key) => ({ value: key, label: SCENE_SEPARATORS[key] }))}
              value={typography.sceneSeparator}
              onChange={(sceneSeparator) => typographyChange({ sceneSeparator })}
            />
          </PublishField>

          {format === "pdf" && (
            <>
              <hr className="publish-divider" />
              <div className="publish-panel-label">{t.publish.pdfSpecific}</div>
              <PublishField label={t.publish.pdfPageSize}>
                <SegmentedControl
                  label={t.publish.pdfPageSize}
                  options={PDF_PAGE_SIZES.map((size) => ({ value: size, label: t.publish.pageSizeName[size] }))}
                  value={pdf.pageSize}
                  onChange={(pageSize) => writer.changeGroup("pdf", { pageSize })}
                />
              </PublishField>
              <p className="publish-hint">{t.publish.pageSizeHint[pdf.pageSize]}</p>
              <PublishCheckbox
                label={t.publish.pdfPageNumbers}
                checked={pdf.pageNumbers}
                onChange={(pageNumbers) => writer.changeGroup("pdf", { pageNumbers })}
              />
              <PublishCheckbox
                label={t.publish.pdfRunningHead}
                checked={pdf.runningHead}
                onChange={(runningHead) => writer.changeGroup("pdf", { runningHead })}
              />
              <p className="publish-hint">{t.publish.pdfCoverNote}</p>
              <p className="publish-hint">{t.publish.pdfFontNote}</p>
            </>
          )}

          {format === "epub" && (
            <>
              <hr className="publish-divider" />
              <div className="publish-panel-label">{t.publish.epubSpecific}</div>
              <PublishCheckbox
                label={t.publish.embedFonts}
                checked={settings.epub.embedFonts && isEmbeddableFont(font)}
                disabled={!isEmbeddableFont(font)}
                hint={isEmbeddableFont(font) ? undefined : t.publish.fontNotEmbeddable}
                onChange={(embedFonts) => writer.changeGroup("epub", { embedFonts })}
              />
              <PublishCheckbox
                label={t.publish.allowReaderFontChange}
                checked={settings.epub.allowReaderFontChange}
                onChange={(allowReaderFontChange) => writer.changeGroup("epub", { allowReaderFontChange })}
              />
              <PublishCheckbox
                label={t.publish.includeConnectionMap}
                checked={settings.epub.includeConnectionMap}
                onChange={(includeConnectionMap) => writer.changeGroup("epub", { includeConnectionMap })}
              />
              <PublishField label={t.publish.watermark}>
                <input
                  className="publish-input"
                  placeholder={t.publish.watermarkPlaceholder}
                  value={settings.epub.watermark ?? ""}
                  onChange={(e) => writer.changeGroup("epub", { watermark: e.target.value })}
                />
              </PublishField>
            </>
          )}
        </div>
        <InteriorPreview universe={universe} settings={settings} />
      </div>
    </div>
  );
}
