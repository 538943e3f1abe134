import { useImperativeHandle, useState, type Ref } from "react";
import { shownName } from "../../frame/shownName";
import { steppedIndex } from "../../frame/steppedIndex";
import { watchDictionary } from "../../i18n";
import type { Category, Entity } from "../universe/model";
import { mentionMatches } from "./mentionMatches";

/** What the editor asks of the open popup. */
export interface MentionPopupHandle {
  /** Answers a key press forwarded from the editor: true when the popup handled it. */
  onKeyDown(event: KeyboardEvent): boolean;
}

export interface MentionPopupProps {
  /** The search part of the typed query, as typed. */
  query: string;
  /** The label part of the typed query, or null. */
  label: string | null;
  entities: readonly Entity[];
  categories: readonly Category[];
  onSelectEntity(entityId: string): void;
  onCreateEntity(categoryId: string): void;
  ref?: Ref<MentionPopupHandle>;
}

type Mode = "search" | "category";

/**
 * The popup of the "[[" suggestion: the matching entities and a row that creates a new one, which first asks
 * for the new entity's category.
 */
export function MentionPopup({ query, label, entities, categories, onSelectEntity, onCreateEntity, ref }: MentionPopupProps) {
  const t = watchDictionary();
  const [mode, setMode] = useState<Mode>("search");
  const [highlighted, setHighlighted] = useState(0);
  // The highlight goes back to the first row whenever the search text changes.
  const [highlightedFor, setHighlightedFor] = useState(query);
  if (highlightedFor !== query) {
    setHighlightedFor(query);
    setHighlighted(0);
  }

  const listed = mentionMatches(entities, query);
  const rowCount = mode === "search" ? listed.length + 1 : categories.length;
  const categoryById = new Map(categories.map((category) => [category.id, category]));

  const switchToCategories = () => {
    setMode("category");
    setHighlighted(0);
  };
  const choose = (row: number) => {
    if (mode === "category") {
      const category = categories[row];
      if (category !== undefined) onCreateEntity(category.id);
    } else if (row < listed.length) onSelectEntity(listed[row].id);
    else switchToCategories();
  };

  useImperativeHandle(ref, () => ({
    onKeyDown(event) {
      switch (event.key) {
        case "ArrowDown":
          setHighlighted((index) => steppedIndex(index, 1, rowCount));
          return true;
        case "ArrowUp":
          setHighlighted((index) => steppedIndex(index, -1, rowCount));
          return true;
        case "Enter":
          choose(highlighted);
          return true;
        default:
          return false;
      }
    },
  }));

  if (mode === "category") {
    return (
      <div className="mention-popup" onMouseDown={(event) => event.preventDefault()}>
        <div className="mention-popup-header">
          {t.editor.mentionNewEntity} <strong>{query === "" ? t.editor.mentionNoName : query}</strong>
        </div>
        <div className="mention-category-picker">
          {categories.map((category, index) => (
            <button
              key={category.id}
              type="button"
              className={index === highlighted ? "category-pill highlighted" : "category-pill"}
              style={{ background: category.color }}
              onClick={() => onCreateEntity(category.id)}
            >
              {category.name}
            </button>
          ))}
        </div>
      </div>
    );
  }

  return (
    <div className="mention-popup" onMouseDown={(event) => event.preventDefault()}>
      <div className="mention-popup-header">
        {label === null ? t.editor.mentionSearch(query, listed.length) : t.editor.mentionSearchAs(label, query, listed.length)}
      </div>
      {listed.map((entity, index) => {
        const category = categoryById.get(entity.categoryId);
        const isHighlighted = index === highlighted;
        return (
          <div
            key={entity.id}
            className={isHighlighted ? "mention-item highlighted" : "mention-item"}
            onClick={() => onSelectEntity(entity.id)}
          >
            <span className="category-dot" style={{ background: category?.color }} />
            <span className="mention-item-text">
              <span className="mention-item-line">
                <span className="mention-item-name">{shownName(entity.name)}</span> ·{" "}
                <em className="mention-item-category">{category?.name}</em>
              </span>
              {isHighlighted && entity.summary !== "" && <span className="mention-item-summary">{entity.summary}</span>}
            </span>
          </div>
        );
      })}
      <div
        className={highlighted === listed.length ? "mention-item mention-create highlighted" : "mention-item mention-create"}
        onClick={switchToCategories}
      >
        {t.editor.mentionCreate(query)}
      </div>
    </div>
  );
}
