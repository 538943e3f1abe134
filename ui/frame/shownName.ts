import { cutText } from "./cutText";

/**
 * The most of a name or a title that a view lays out: more than any line, card or field of the window shows
 * at once, and few enough that laying it out, measuring it or searching it is quick. A document written by
 * another program may hold a name of megabytes.
 */
export const SHOWN_NAME_LENGTH = 1000;

/**
 * A name as a view shows it: whole up to `maxLength` UTF-16 code units, otherwise cut there, never between the
 * two halves of a surrogate pair, and ended by "…". The stored name is not touched.
 */
export function shownName(name: string, maxLength = SHOWN_NAME_LENGTH): string {
  return name.length <= maxLength ? name : `${cutText(name, maxLength)}…`;
}
