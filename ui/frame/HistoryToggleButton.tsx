import { History } from "lucide-react";

/** Marks the button, so that the panel it opens knows it was opened from there. */
const HISTORY_TOGGLE = { "data-history-toggle": "" } as const;

/** Whether `element` is the header button that opens or closes the version-history panel. */
export const isHistoryToggle = (element: Element | null) =>
  element instanceof HTMLElement && element.hasAttribute("data-history-toggle");

export interface HistoryToggleButtonProps {
  /** Whether the version-history panel stands beside the page. */
  panelOpen: boolean;
  label: string;
  onToggle(): void;
}

/** The header button of a chapter or entity page that opens or closes the version-history panel. */
export function HistoryToggleButton({ panelOpen, label, onToggle }: HistoryToggleButtonProps) {
  return (
    <button
      type="button"
      className={panelOpen ? "history-toggle-button active" : "history-toggle-button"}
      {...HISTORY_TOGGLE}
      onClick={onToggle}
    >
      <History size={13} /> {label}
    </button>
  );
}
