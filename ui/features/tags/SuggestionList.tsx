export interface SuggestionListProps<Named extends { id: string; name: string }> {
  items: readonly Named[];
  onChoose(item: Named): void;
}

/** Suggestions under an input, chosen on the press so the input keeps the focus; nothing when empty. */
export function SuggestionList<Named extends { id: string; name: string }>({ items, onChoose }: SuggestionListProps<Named>) {
  if (items.length === 0) return null;
  return (
    <ul className="tag-suggestions">
      {items.map((item) => (
        <li
          key={item.id}
          className="tag-suggestion-item"
          onMouseDown={(event) => {
            event.preventDefault();
            onChoose(item);
          }}
        >
          {item.name}
        </li>
      ))}
    </ul>
  );
}
