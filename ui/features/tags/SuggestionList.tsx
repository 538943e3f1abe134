import { shownName } from "../../frame/shownName";

export interface SuggestionListProps<Named extends { id: string; name: string }> {
  items: readonly Named[];
  onChoose(item: Named): void;
  /** The suggestion the keyboard is on, drawn highlighted; none without one. */
  highlightedIndex?: number;
}

/** Suggestions under an input, chosen on the press so the input keeps the focus; nothing when empty. */
export function SuggestionList<Named extends { id: string; name: string }>({
  items,
  onChoose,
  highlightedIndex,
}: SuggestionListProps<Named>) {
  if (items.length === 0) return null;
  return (
    <ul className="tag-suggestions">
      {items.map((item, index) => (
        <li
          key={item.id}
          className={index === highlightedIndex ? "tag-suggestion-item highlighted" : "tag-suggestion-item"}
          aria-selected={index === highlightedIndex}
          onMouseDown={(event) => {
            event.preventDefault();
            onChoose(item);
          }}
        >
          {shownName(item.name)}
        </li>
      ))}
    </ul>
  );
}
