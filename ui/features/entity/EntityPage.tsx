import { Share2 } from "lucide-react";
import { useEffect, useMemo, useRef } from "react";
import { HistoryToggleButton } from "../../frame/HistoryToggleButton";
import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { askConfirm } from "../../frame/askConfirm";
import { MAIN_FIELD } from "../../frame/mainField";
import { WrappingTextField } from "../../frame/WrappingTextField";
import { buildMentionIndex, chapterTimeline } from "../backlinks";
import { LazyDescriptionEditor } from "../chapter-editor";
import { EMPTY_DOC } from "../rich-text/emptyDoc";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { TagPicker, tagPickerActions } from "../tags";
import type { Category, Entity } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { BacklinkList } from "./BacklinkList";
import { CustomFieldsSection } from "./CustomFieldsSection";
import { RelationsSection } from "./RelationsSection";
import { TimelineChips } from "./TimelineChips";

export interface EntityPageProps {
  /** The entity shown. */
  entity: Entity;
  /** The universe's categories. */
  categories: readonly Category[];
  /** Whether the version-history panel stands beside the page. */
  historyPanelOpen: boolean;
  /** The name field takes the keyboard when an entity is shown (a new entry, a search result). */
  focusName?: boolean;
  /** Opens or closes the version-history panel. */
  onToggleHistory(): void;
  /** Called after the entity was deleted; the shell then shows the overview. */
  onDeleted(): void;
  /** Opens the share-card dialog for the entity. */
  onShare(): void;
}

/**
 * The main-panel view of one entity: every field is written through the store at each keystroke, and where the
 * entity is mentioned is rebuilt from the whole universe at every change.
 */
export function EntityPage(props: EntityPageProps) {
  const { entity, categories, historyPanelOpen, focusName, onToggleHistory, onDeleted, onShare } = props;
  const t = watchDictionary();
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  const updateEntity = useUniverseStore((state) => state.updateEntity);
  const deleteEntity = useUniverseStore((state) => state.deleteEntity);

  const backlinks = useMemo(
    () => (universe === null ? [] : (buildMentionIndex(universe).get(entity.id) ?? [])),
    [universe, entity.id],
  );
  const chapters = universe?.chapters;
  const timeline = useMemo(() => chapterTimeline(chapters ?? [], backlinks), [chapters, backlinks]);
  const entities = universe?.entities ?? [];
  const otherEntities = entities.filter((other) => other.id !== entity.id);
  const category = categories.find((candidate) => candidate.id === entity.categoryId);
  const tagActions = tagPickerActions(entity.tags, (tags) => updateEntity(entity.id, { tags }));
  const writeDescription = (content: RichTextDocument) => updateEntity(entity.id, { content });

  const nameField = useRef<HTMLTextAreaElement>(null);
  const focusNameNow = useRef(focusName);
  focusNameNow.current = focusName;
  useEffect(() => {
    if (focusNameNow.current) nameField.current?.focus();
  }, [entity.id]);

  const confirmDelete = async () => {
    const yes = await askConfirm(t.dialogs.deleteEntityBody(shownName(entity.name)), {
      title: t.dialogs.deleteEntityTitle,
      kind: "warning",
    });
    if (!yes) return;
    deleteEntity(entity.id);
    onDeleted();
  };

  return (
    <div className="entity-page">
      <div className="entity-page-main">
        <div className="chapter-pane-header">
          <div className="entity-header">
            <div className="entity-portrait-placeholder" />
            <div className="entity-identity">
              <WrappingTextField
                ref={nameField}
                className="entity-name-input"
                {...MAIN_FIELD}
                value={entity.name}
                onChange={(name) => updateEntity(entity.id, { name })}
              />
              {/* The pill shows the category's whole name, wrapped in a narrow column; the select over it, unseen,
                  takes the clicks and the keys. A select's own box would be as wide as its longest option. */}
              <div className="category-select" style={{ background: category?.color }}>
                <span className="category-select-name" aria-hidden="true">
                  {category && shownName(category.name)}
                </span>
                <select
                  className="category-select-choice"
                  value={entity.categoryId}
                  onChange={(event) => updateEntity(entity.id, { categoryId: event.target.value })}
                >
                  {categories.map((option) => (
                    <option key={option.id} value={option.id}>
                      {shownName(option.name)}
                    </option>
                  ))}
                </select>
              </div>
            </div>
          </div>
          <div className="entity-header-actions">
            <button type="button" className="history-toggle-button" title={t.share.shareAsImage} onClick={onShare}>
              <Share2 size={13} /> {t.entity.share}
            </button>
            <HistoryToggleButton panelOpen={historyPanelOpen} label={t.entity.history} onToggle={onToggleHistory} />
          </div>
        </div>
        <div className="entity-tags-row">
          <TagPicker selectedTagIds={entity.tags} {...tagActions} />
        </div>
        <div className="form-field form-field-wide">
          <span className="form-label">{t.entity.description}</span>
          <LazyDescriptionEditor key={entity.id} content={entity.content ?? EMPTY_DOC} onChange={writeDescription} />
        </div>
        <BacklinkList entityId={entity.id} backlinks={backlinks} color={category?.color} />
      </div>
      <aside className="entity-sidebar">
        <section className="entity-sidebar-section">
          <span className="entity-sidebar-label">{t.entity.summary}</span>
          <textarea
            className="entity-summary-input"
            value={entity.summary}
            placeholder={t.entity.summaryPlaceholder}
            onChange={(event) => updateEntity(entity.id, { summary: event.target.value })}
          />
        </section>
        <CustomFieldsSection entity={entity} />
        <RelationsSection entity={entity} otherEntities={otherEntities} entities={entities} />
        <TimelineChips entityId={entity.id} timeline={timeline} />
        <button type="button" className="form-button-danger" onClick={() => void confirmDelete()}>
          {t.entity.deleteEntity}
        </button>
      </aside>
    </div>
  );
}
