export interface SegmentedOption<Value extends string | number> {
  value: Value;
  label: string;
  /** Shown as the button's tooltip. */
  hint?: string;
}

export interface SegmentedControlProps<Value extends string | number> {
  /** The group's accessible name. */
  label: string;
  options: readonly SegmentedOption<Value>[];
  value: Value;
  onChange(value: Value): void;
}

/** A row of buttons of which the one equal to `value` is pressed. */
export function SegmentedControl<Value extends string | number>({
  label,
  options,
  value,
  onChange,
}: SegmentedControlProps<Value>) {
  return (
    <div className="publish-segmented" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={option.value === value ? "active" : undefined}
          aria-pressed={option.value === value}
          title={option.hint}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
