/**
 * The longest name, title or label a view lays out whole. Longer ones (a hand-edited file, another program's)
 * are shown cut, so that no view lays out megabytes of one line; the stored value stays as it is.
 */
export const SHOWN_NAME_MAX = 500;

/** The name as views show it: whole, or its first `SHOWN_NAME_MAX` UTF-16 units, never half a pair, and "…". */
export function shownName(name: string): string {
  if (name.length <= SHOWN_NAME_MAX) return name;
  const lastKept = name.charCodeAt(SHOWN_NAME_MAX - 1);
  const splitsPair = lastKept >= 0xd800 && lastKept <= 0xdbff;
  return `${name.slice(0, splitsPair ? SHOWN_NAME_MAX - 1 : SHOWN_NAME_MAX)}…`;
}
