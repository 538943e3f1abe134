import { ChevronDown, ChevronUp, Image, Trash2 } from "lucide-react";
import { useState } from "react";
import { watchDictionary } from "../../../i18n";
import { countWords } from "../../rich-text/countWords";
import { entityNameResolver } from "../../rich-text/entityNameResolver";
import { APP_VERSION } from "../../document-file/model";
import type { Universe } from "../../universe/model";
import { universeStore } from "../../universe/store";
import { chapterTitleOr } from "../model/chapterTitle";
import {
  buildTemplateVariables,
  defaultRightsText,
  fillTemplate,
  isChapterIncluded,
  isChapterReviewed,
  moveChapter,
  orderedChapters,
  type PublishSettings,
} from "../model";
import { pickWorldMapImage } from "./pickWorldMapImage";
import { PublishCheckbox, PublishLinkButton } from "./publishControls";
import type { SettingsWriter } from "./settingsWriter";

export interface StepProps {
  universe: Universe;
  settings: PublishSettings;
  writer: SettingsWriter;
}

type EditorKey = "rights" | "dedication" | "aboutAuthor";

const HAS_VARIABLE = /\{\w+\}/;

/** A text editor of one front- or back-matter page, opened under its row. */
function MatterTextEditor({ universe, settings, writer, editor, onClose }: StepProps & { editor: EditorKey; onClose(): void }) {
  const t = watchDictionary();
  const text =
    editor === "rights"
      ? (settings.frontMatter.rightsPageText ?? defaultRightsText(universe, APP_VERSION, new Date()))
      : editor === "dedication"
        ? (settings.frontMatter.dedicationText ?? "")
        : (settings.backMatter.aboutAuthorText ?? "");
  const write = (value: string) => {
    if (editor === "rights") writer.changeGroup("frontMatter", { rightsPageText: value });
    else if (editor === "dedication") writer.changeGroup("frontMatter", { dedicationText: value });
    else writer.changeGroup("backMatter", { aboutAuthorText: value });
  };
  return (
    <div className="publish-matter-editor">
      <textarea className="publish-textarea tall" autoFocus value={text} onChange={(e) => write(e.target.value)} />
      {HAS_VARIABLE.test(text) && (
        <div className="publish-variable-preview">
          <div className="publish-panel-label">{t.publish.variablePreview}</div>
          <div className="publish-variable-text">{fillTemplate(text, buildTemplateVariables(universe, APP_VERSION))}</div>
        </div>
      )}
      <div className="publish-matter-editor-foot">
        <span className="publish-hint">{t.publish.variablesHint("{titulo} {autor} {ano} {isbn}")}</span>
        {editor === "rights" && (
          <PublishLinkButton onClick={() => writer.changeGroup("frontMatter", { rightsPageText: undefined })}>
            {t.publish.restoreDefault}
          </PublishLinkButton>
        )}
        <PublishLinkButton onClick={onClose}>{t.common.close}</PublishLinkButton>
      </div>
    </div>
  );
}

/** The Content step's centre: front matter, the chapters with their order, back matter. */
export function ContentSection(props: StepProps) {
  const { universe, settings, writer } = props;
  const t = watchDictionary();
  const [editor, setEditor] = useState<EditorKey | null>(null);
  const [picking, setPicking] = useState(false);
  const toggleEditor = (key: EditorKey) => setEditor(editor === key ? null : key);
  const editorOf = (key: EditorKey) =>
    editor === key && <MatterTextEditor {...props} editor={key} onClose={() => setEditor(null)} />;

  const chapters = orderedChapters(universe, settings);
  const included = chapters.filter((chapter) => isChapterIncluded(settings, chapter.id)).length;
  const allIncluded = included === chapters.length;
  const resolveName = entityNameResolver(universe);
  const { frontMatter } = settings;
  const dedication = (frontMatter.dedicationText ?? "").trim();
  const worldMap = universe.worldMap?.dataUrl;

  const pickWorldMap = async () => {
    setPicking(true);
    try {
      const dataUrl = await pickWorldMapImage();
      if (dataUrl === null) return;
      universeStore.getState().setWorldMap({ dataUrl });
      writer.changeGroup("frontMatter", { worldMap: true });
    } finally {
      setPicking(false);
    }
  };
  const toggleChapter = (id: string) =>
    writer.change({
      excludedChapterIds: settings.excludedChapterIds.includes(id)
        ? settings.excludedChapterIds.filter((excluded) => excluded !== id)
        : [...settings.excludedChapterIds, id],
    });

  return (
    <div className="publish-content">
      <div className="publish-content-top">
        <PublishLinkButton
          onClick={() => writer.change({ excludedChapterIds: allIncluded ? universe.chapters.map((chapter) => chapter.id) : [] })}
        >
          {allIncluded ? t.publish.selectNone : t.publish.selectAll}
        </PublishLinkButton>
      </div>

      <div className="publish-panel-label">{t.publish.frontMatterLabel}</div>
      <div className="publish-rows">
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.frontMatter.titlePage}
            checked={frontMatter.titlePage}
            onChange={(titlePage) => writer.changeGroup("frontMatter", { titlePage })}
          />
          <span className="publish-row-note">{t.publish.frontMatter.titlePageNote}</span>
        </div>
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.frontMatter.rightsPage}
            checked={frontMatter.rightsPage}
            onChange={(rightsPage) => writer.changeGroup("frontMatter", { rightsPage })}
          />
          <PublishLinkButton onClick={() => toggleEditor("rights")}>{t.publish.edit}</PublishLinkButton>
        </div>
        {editorOf("rights")}
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.frontMatter.dedication}
            checked={frontMatter.dedication}
            onChange={(on) => writer.changeGroup("frontMatter", { dedication: on })}
          />
          <span className="publish-row-note">
            {dedication === "" ? t.publish.frontMatter.dedicationEmpty : `“${dedication.split("\n")[0]}”`}
          </span>
          <PublishLinkButton onClick={() => toggleEditor("dedication")}>{t.publish.edit}</PublishLinkButton>
        </div>
        {editorOf("dedication")}
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.frontMatter.worldMap}
            checked={frontMatter.worldMap}
            disabled={worldMap === undefined}
            onChange={(on) => writer.changeGroup("frontMatter", { worldMap: on })}
          />
          {worldMap === undefined ? (
            <span className="publish-row-note">{t.publish.frontMatter.worldMapEmpty}</span>
          ) : (
            <>
              <img className="publish-world-map-thumb" src={worldMap} alt="" />
              <button
                type="button"
                className="publish-icon-button"
                title={t.publish.removeWorldMap}
                aria-label={t.publish.removeWorldMap}
                onClick={() => {
                  universeStore.getState().setWorldMap(undefined);
                  writer.changeGroup("frontMatter", { worldMap: false });
                }}
              >
                <Trash2 size={14} aria-hidden />
              </button>
            </>
          )}
          <PublishLinkButton disabled={picking} onClick={() => void pickWorldMap()}>
            <Image size={14} aria-hidden /> {t.cover.chooseImage}
          </PublishLinkButton>
        </div>
      </div>

      <div className="publish-label-line">
        <span className="publish-panel-label">{t.publish.chaptersLabel}</span>
        <span className="publish-hint">{t.publish.chaptersIncluded(included, chapters.length)}</span>
      </div>
      <div className="publish-rows">
        {chapters.map((chapter, index) => {
          const on = isChapterIncluded(settings, chapter.id);
          const move = (step: -1 | 1) => writer.change({ chapterOrder: moveChapter(universe, settings, chapter.id, step) });
          return (
            <div key={chapter.id} className={on ? "publish-row publish-chapter" : "publish-row publish-chapter excluded"}>
              <span className="publish-move">
                <button type="button" aria-label={t.publish.moveUp} disabled={index === 0} onClick={() => move(-1)}>
                  <ChevronUp size={12} aria-hidden />
                </button>
                <button
                  type="button"
                  aria-label={t.publish.moveDown}
                  disabled={index === chapters.length - 1}
                  onClick={() => move(1)}
                >
                  <ChevronDown size={12} aria-hidden />
                </button>
              </span>
              <PublishCheckbox
                label={chapterTitleOr(chapter.title, t.common.untitled)}
                checked={on}
                onChange={() => toggleChapter(chapter.id)}
              />
              {!isChapterReviewed(chapter) && <span className="publish-pill">{t.publish.draftBadge}</span>}
              <span className="publish-row-end">{countWords(chapter.content, resolveName).toLocaleString(t.intlLocale)}</span>
            </div>
          );
        })}
      </div>

      <div className="publish-panel-label">{t.publish.backMatterLabel}</div>
      <div className="publish-rows">
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.backMatter.glossary}
            checked={settings.backMatter.glossary}
            onChange={(glossary) => writer.changeGroup("backMatter", { glossary })}
          />
        </div>
        <div className="publish-row">
          <PublishCheckbox
            label={t.publish.backMatter.aboutAuthor}
            checked={settings.backMatter.aboutAuthor}
            onChange={(aboutAuthor) => writer.changeGroup("backMatter", { aboutAuthor })}
          />
          <PublishLinkButton onClick={() => toggleEditor("aboutAuthor")}>{t.publish.edit}</PublishLinkButton>
        </div>
        {editorOf("aboutAuthor")}
      </div>
    </div>
  );
}
