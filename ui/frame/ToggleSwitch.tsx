export interface ToggleSwitchProps {
  /** The accessible name of the switch. */
  label: string;
  on: boolean;
  onToggle(): void;
}

/** The round on/off switch of the settings page and the tour. */
export function ToggleSwitch({ label, on, onToggle }: ToggleSwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      className={on ? "theme-toggle on" : "theme-toggle"}
      onClick={onToggle}
    >
      <span className="theme-toggle-thumb" />
    </button>
  );
}
