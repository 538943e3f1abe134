import { Plus } from "lucide-react";

export interface SidebarAddButtonProps {
  /** What the button adds; both the tooltip and the accessible name. */
  label: string;
  onClick(): void;
}

/** The small "+" beside a sidebar heading. */
export function SidebarAddButton({ label, onClick }: SidebarAddButtonProps) {
  return (
    <button type="button" className="icon-button" title={label} aria-label={label} onClick={onClick}>
      <Plus size={14} aria-hidden />
    </button>
  );
}
