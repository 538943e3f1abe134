import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { askConfirm } from "../../frame/askConfirm";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";

export interface TagPageProps {
  /** The tag shown; the page draws nothing when no tag of the open universe has this id. */
  tagId: string;
  /** Opens a chapter that carries the tag. */
  onSelectChapter(chapterId: string): void;
  /** Opens an entity that carries the tag. */
  onSelectEntity(entityId: string): void;
}

/** The main-panel view of one tag: renaming it, what it tags, and deleting it. */
export function TagPage({ tagId, onSelectChapter, onSelectEntity }: TagPageProps) {
  const t = watchDictionary();
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  const renameTag = useUniverseStore((state) => state.renameTag);
  const deleteTag = useUniverseStore((state) => state.deleteTag);
  const tag = universe?.tags.find((candidate) => candidate.id === tagId);
  if (universe === null || tag === undefined) return null;

  const chapters = universe.chapters.filter((chapter) => chapter.tags.includes(tagId));
  const entities = universe.entities.filter((entity) => entity.tags.includes(tagId));
  const categoryColor = new Map(universe.categories.map((category) => [category.id, category.color]));

  const confirmDelete = async () => {
    const yes = await askConfirm(t.dialogs.deleteTagBody(tag.name), {
      title: t.dialogs.deleteTagTitle,
      kind: "warning",
    });
    if (yes) deleteTag(tagId);
  };

  return (
    <div className="tag-page">
      <div className="entity-header">
        <input className="entity-name-input" value={tag.name} onChange={(event) => renameTag(tagId, event.target.value)} />
      </div>
      <p className="placeholder-note">{t.tags.taggedItems(chapters.length + entities.length)}</p>
      {chapters.length > 0 && (
        <section className="form-field">
          <span className="form-label">{t.tags.chapters}</span>
          <ul className="sidebar-list">
            {chapters.map((chapter) => (
              <li
                key={chapter.id}
                onClick={() => onSelectChapter(chapter.id)}
                {...keyboardActivationAttributes(() => onSelectChapter(chapter.id))}
              >
                {chapter.title === "" ? t.common.untitled : chapter.title}
              </li>
            ))}
          </ul>
        </section>
      )}
      {entities.length > 0 && (
        <section className="form-field">
          <span className="form-label">{t.tags.entities}</span>
          <ul className="sidebar-list">
            {entities.map((entity) => (
              <li
                key={entity.id}
                onClick={() => onSelectEntity(entity.id)}
                {...keyboardActivationAttributes(() => onSelectEntity(entity.id))}
              >
                <span className="category-dot" style={{ background: categoryColor.get(entity.categoryId) }} />{" "}
                {shownName(entity.name)}
              </li>
            ))}
          </ul>
        </section>
      )}
      <button type="button" className="form-button-danger" onClick={() => void confirmDelete()}>
        {t.tags.deleteTag}
      </button>
    </div>
  );
}
