import { SCENE_SEPARATORS } from "../../model/sceneSeparators";
import type { BookContext } from "./BookContext";

/** The glyph of the chosen scene separator, or nothing for a key outside the table. */
export function sceneSeparatorGlyph(book: BookContext): string {
  return SCENE_SEPARATORS[book.settings.typography.sceneSeparator] ?? "";
}
