import { useRef, useState } from "react";
import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { recordsNamedLike, SuggestionList, useSuggestionKeys, useSuggestionsOpen } from "../tags";
import type { Entity } from "../universe/model";
import { addPairedRelation } from "./addPairedRelation";

const MAX_TARGET_SUGGESTIONS = 6;

export interface NewRelationRowProps {
  entity: Entity;
  /** The universe's entities but this one, in stored order. */
  otherEntities: readonly Entity[];
}

/** The label and target of a new relation; adding it writes one record on each side. */
export function NewRelationRow({ entity, otherEntities }: NewRelationRowProps) {
  const t = watchDictionary();
  const [label, setLabel] = useState("");
  const [targetText, setTargetText] = useState("");
  const [targetId, setTargetId] = useState<string | null>(null);
  const labelField = useRef<HTMLInputElement>(null);
  const suggestionsOpen = useSuggestionsOpen();
  const suggestions = recordsNamedLike(otherEntities, targetText, MAX_TARGET_SUGGESTIONS);
  const chooseTarget = (target: Entity) => {
    setTargetId(target.id);
    setTargetText(shownName(target.name));
    suggestionsOpen.setOpen(false);
  };
  const suggestionKeys = useSuggestionKeys(suggestions, suggestionsOpen.open, chooseTarget, () => suggestionsOpen.setOpen(false));

  const add = () => {
    const trimmed = label.trim();
    const target = otherEntities.find((other) => other.id === targetId);
    if (trimmed === "" || target === undefined) return;
    addPairedRelation(entity.id, target.id, trimmed);
    setLabel("");
    setTargetText("");
    setTargetId(null);
    // The button is disabled now; the keyboard goes to the label of the next relation, not to the page.
    labelField.current?.focus();
  };

  return (
    <div className="relation-row relation-row-new">
      <input
        ref={labelField}
        className="relation-label-input"
        value={label}
        placeholder={t.entity.relationLabel}
        onChange={(event) => setLabel(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") add();
        }}
      />
      <div className="relation-target-autocomplete">
        <input
          className="relation-target-input"
          value={targetText}
          placeholder={t.entity.searchEntity}
          onChange={(event) => {
            setTargetText(event.target.value);
            setTargetId(null);
            suggestionsOpen.setOpen(true);
            suggestionKeys.resetHighlight();
          }}
          onFocus={suggestionsOpen.onFocus}
          onBlur={suggestionsOpen.onBlur}
          onKeyDown={suggestionKeys.onKeyDown}
        />
        {suggestionsOpen.open && (
          <SuggestionList items={suggestions} onChoose={chooseTarget} highlightedIndex={suggestionKeys.highlighted} />
        )}
      </div>
      <button type="button" className="icon-button" disabled={targetId === null} onClick={add}>
        +
      </button>
    </div>
  );
}
