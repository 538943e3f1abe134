import { History } from "lucide-react";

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
      onClick={onToggle}
    >
      <History size={13} /> {label}
    </button>
  );
}
