export interface ColorSwatchProps {
  /** A CSS colour; also the button's accessible name. */
  color: string;
  marked: boolean;
  onPick(): void;
}

/** A round button filled with a colour offered by the designer. */
export function ColorSwatch({ color, marked, onPick }: ColorSwatchProps) {
  return (
    <button
      type="button"
      className={marked ? "cover-swatch marked" : "cover-swatch"}
      style={{ backgroundColor: color }}
      aria-label={color}
      aria-pressed={marked}
      onClick={onPick}
    />
  );
}
