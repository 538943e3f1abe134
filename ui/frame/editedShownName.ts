import { SHOWN_NAME_LENGTH, shownName } from "./shownName";

/** A value and the text a field shows for it: the value itself, or its start and a closing "…". */
export interface ShownName {
  value: string;
  shown: string;
}

// The field goes on showing what was typed, so that its caret stays, unless that has grown past all bounds.
const MOST_TYPED_KEPT = 2 * SHOWN_NAME_LENGTH;

const keptAsTyped = (value: string, typed: string): ShownName => ({
  value,
  shown: typed.length <= MOST_TYPED_KEPT ? typed : shownName(value),
});

/**
 * The whole value after an edit of the text a field showed for it, `shown` (see `ShownName`), and what the
 * field shows next. While the closing "…" is left as it was, the rest of the value stays in its place, so that
 * typing before it or after it never drops the part not shown; an edit that takes the "…" away (deleting it,
 * or replacing the whole text) gives the text as typed.
 */
export function editedShownName({ value, shown }: ShownName, edited: string): ShownName {
  if (shown === value) return keptAsTyped(edited, edited);
  const rest = value.slice(shown.length - 1);
  const common = Math.min(shown.length, edited.length);
  let samePrefix = 0;
  while (samePrefix < common && shown[samePrefix] === edited[samePrefix]) samePrefix++;
  let sameSuffix = 0;
  while (sameSuffix < common - samePrefix && shown.at(-1 - sameSuffix) === edited.at(-1 - sameSuffix)) sameSuffix++;
  // The "…" is the last character shown: left in place, it is either where it was or still the last one.
  const mark = samePrefix === shown.length ? shown.length - 1 : sameSuffix > 0 ? edited.length - 1 : -1;
  if (mark === -1) return keptAsTyped(edited, edited);
  const whole = `${edited.slice(0, mark)}${rest}${edited.slice(mark + 1)}`;
  // Typed after the "…", the text is at the end of the whole value: the field shows its start again.
  return mark === edited.length - 1 ? keptAsTyped(whole, edited) : { value: whole, shown: shownName(whole) };
}
