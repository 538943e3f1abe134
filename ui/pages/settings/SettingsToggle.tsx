import { ToggleSwitch } from "../../frame/ToggleSwitch";

export interface SettingsToggleProps {
  label: string;
  on: boolean;
  onToggle(): void;
  onLabel: string;
  offLabel: string;
}

/** A switch row; the row is the switch's label, so a click anywhere on it toggles once. */
export function SettingsToggle({ label, on, onToggle, onLabel, offLabel }: SettingsToggleProps) {
  return (
    <label className="settings-toggle-row">
      <ToggleSwitch label={label} on={on} onToggle={onToggle} />
      <span>
        {label}: {on ? onLabel : offLabel}
      </span>
    </label>
  );
}
