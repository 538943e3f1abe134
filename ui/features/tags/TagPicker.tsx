import { useState, type KeyboardEvent } from "react";
import { watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import type { Tag } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import type { TagPickerActions } from "./tagPickerActions";
import { SuggestionList } from "./SuggestionList";
import { tagSuggestions } from "./tagSuggestions";
import { useSuggestionsOpen } from "./useSuggestionsOpen";

const NO_TAGS: Tag[] = [];

export interface TagPickerProps extends TagPickerActions {
  /** The tag ids of the chapter or entity, in stored order. */
  selectedTagIds: string[];
}

/**
 * The input through which a chapter or an entity gets and loses tags: suggestions while typing, a new tag for
 * a new name, and the attached tags as removable chips. It writes nothing itself.
 */
export function TagPicker({ selectedTagIds, onAdd, onAttach, onRemove }: TagPickerProps) {
  const t = watchDictionary();
  const tags = useUniverseStore((state) => readUniverse(state.universe)?.tags ?? NO_TAGS);
  const [text, setText] = useState("");
  const suggestionsOpen = useSuggestionsOpen();

  const selectedTags = selectedTagIds.flatMap((id) => tags.find((tag) => tag.id === id) ?? []);
  const suggestions = tagSuggestions(tags, selectedTagIds, text);

  const finish = () => {
    setText("");
    suggestionsOpen.setOpen(false);
  };
  const commitTyped = () => {
    const name = text.trim();
    if (name !== "") onAdd(name);
    finish();
  };
  const onInputKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    commitTyped();
  };

  return (
    <div className="tag-picker">
      <div className="tag-input-row">
        <input
          type="text"
          value={text}
          placeholder={t.tags.addTag}
          onChange={(event) => {
            setText(event.target.value);
            suggestionsOpen.setOpen(true);
          }}
          onFocus={suggestionsOpen.onFocus}
          onBlur={suggestionsOpen.onBlur}
          onKeyDown={onInputKeyDown}
        />
        <button type="button" aria-label={t.tags.addTagAction} onClick={commitTyped}>
          +
        </button>
        {suggestionsOpen.open && (
          <SuggestionList
            items={suggestions}
            onChoose={(tag) => {
              onAttach(tag.id);
              finish();
            }}
          />
        )}
      </div>
      {selectedTags.length > 0 && (
        <div className="sidebar-tags">
          {selectedTags.map((tag) => (
            <span
              key={tag.id}
              className="tag-chip removable"
              aria-label={t.tags.removeTag(tag.name)}
              onClick={() => onRemove(tag.id)}
              {...keyboardActivationAttributes(() => onRemove(tag.id))}
            >
              {tag.name} ×
            </span>
          ))}
        </div>
      )}
    </div>
  );
}
