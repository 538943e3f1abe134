import { useState, type KeyboardEvent } from "react";
import { steppedIndex } from "../../frame/steppedIndex";

/**
 * Arrow keys and Enter for an input's suggestion list, as in the mention popup: the highlight starts on the first
 * suggestion, goes round with ArrowDown and ArrowUp, and Enter chooses it; Escape closes the list.
 */
export function useSuggestionKeys<Item>(
  items: readonly Item[],
  open: boolean,
  onChoose: (item: Item) => void,
  onClose: () => void,
) {
  const [highlighted, setHighlighted] = useState(0);
  const shownIndex = Math.min(highlighted, items.length - 1);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (!open || items.length === 0) return;
    const step = event.key === "ArrowDown" ? 1 : event.key === "ArrowUp" ? -1 : 0;
    if (step !== 0) {
      event.preventDefault();
      setHighlighted(steppedIndex(shownIndex, step, items.length));
    } else if (event.key === "Enter") {
      event.preventDefault();
      onChoose(items[shownIndex]);
    } else if (event.key === "Escape") {
      onClose();
    }
  };

  return { highlighted: open ? shownIndex : -1, onKeyDown, resetHighlight: () => setHighlighted(0) };
}
