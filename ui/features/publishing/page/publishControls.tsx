import type { ReactNode } from "react";

// The page's shared controls: a box, a radio, a chip and a labelled field.

export interface PublishCheckboxProps {
  label: ReactNode;
  checked: boolean;
  onChange(checked: boolean): void;
  /** A pill after the label. */
  hint?: string;
  disabled?: boolean;
}

export function PublishCheckbox({ label, checked, onChange, hint, disabled }: PublishCheckboxProps) {
  return (
    <label className={disabled ? "publish-checkbox disabled" : "publish-checkbox"}>
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />
      <span className="publish-checkbox-label">{label}</span>
      {hint !== undefined && <span className="publish-pill">{hint}</span>}
    </label>
  );
}

export interface PublishRadioProps {
  name: string;
  label: string;
  description: string;
  checked: boolean;
  onSelect(): void;
}

export function PublishRadio({ name, label, description, checked, onSelect }: PublishRadioProps) {
  return (
    <label className="publish-radio">
      <input type="radio" name={name} checked={checked} onChange={onSelect} />
      <span>
        <span className="publish-radio-label">{label}</span>
        <span className="publish-radio-description">{description}</span>
      </span>
    </label>
  );
}

export function PublishChip({ label, onRemove, children }: { label: string; onRemove?(): void; children?: ReactNode }) {
  return (
    <span className="publish-chip">
      <span>{label}</span>
      {children}
      {onRemove && (
        <button type="button" className="publish-chip-remove" aria-label={`${label} ✕`} onClick={onRemove}>
          ✕
        </button>
      )}
    </span>
  );
}

export interface PublishFieldProps {
  label: string;
  /** At the end of the label line. */
  action?: ReactNode;
  wide?: boolean;
  children: ReactNode;
}

export function PublishField({ label, action, wide, children }: PublishFieldProps) {
  return (
    <div className={wide ? "publish-field wide" : "publish-field"}>
      <div className="publish-field-label">
        <span>{label}</span>
        {action}
      </div>
      {children}
    </div>
  );
}

/** A small text button at the end of a label line or a row. */
export function PublishLinkButton({ onClick, disabled, children }: { onClick(): void; disabled?: boolean; children: ReactNode }) {
  return (
    <button type="button" className="publish-link" disabled={disabled} onClick={onClick}>
      {children}
    </button>
  );
}
