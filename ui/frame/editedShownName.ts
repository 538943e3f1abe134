/**
 * The whole value after an edit of the text a field showed for it: `shown` is the value itself, or its start
 * and a closing "…" (`shownName`) that stands for the rest. While the "…" is left as it was, the rest stays
 * in its place, so that typing before it or after it never drops the part not shown; an edit that takes the
 * "…" away (deleting it, or replacing the whole text) gives the text as typed.
 */
export function editedShownName(value: string, shown: string, edited: string): string {
  if (shown === value) return edited;
  const rest = value.slice(shown.length - 1);
  const common = Math.min(shown.length, edited.length);
  let samePrefix = 0;
  while (samePrefix < common && shown[samePrefix] === edited[samePrefix]) samePrefix++;
  let sameSuffix = 0;
  while (sameSuffix < common - samePrefix && shown.at(-1 - sameSuffix) === edited.at(-1 - sameSuffix)) sameSuffix++;
  // The "…" is the last character shown: left in place, it is either where it was or still the last one.
  const mark = samePrefix === shown.length ? shown.length - 1 : sameSuffix > 0 ? edited.length - 1 : -1;
  return mark === -1 ? edited : `${edited.slice(0, mark)}${rest}${edited.slice(mark + 1)}`;
}
