import type { ReactNode } from "react";

export interface ToolbarButtonProps {
  active: boolean;
  onClick(): void;
  label: ReactNode;
  disabled?: boolean;
  /** The tooltip. */
  title?: string;
  /** Classes beside `editor-toolbar-button`. */
  className?: string;
}

/** A toolbar button that never takes the focus from the editor, so the editor keeps its selection. */
export function ToolbarButton({ active, onClick, label, disabled, title, className }: ToolbarButtonProps) {
  const classes = ["editor-toolbar-button", className, active && "active"].filter(Boolean).join(" ");
  return (
    <button
      type="button"
      className={classes}
      disabled={disabled}
      title={title}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {label}
    </button>
  );
}
