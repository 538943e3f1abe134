import type { ContributorRole } from "../../../universe/bookRecords";
import { defaultRightsText } from "../../model/defaultRightsText";
import { SCENE_SEPARATORS } from "../../model/sceneSeparators";
import { fillTemplate } from "../../model/templateVariables";
import type { BookContext } from "./BookContext";

// The texts every format prints the same way: matter pages and title-page lines.

/** The role label of a contributor; a role the page never offers prints as stored. */
export function contributorRoleLabel(role: ContributorRole, book: BookContext): string {
  return book.texts.publish.contributorRole[role] ?? String(role);
}

/** The glyph of the chosen scene separator, or nothing for a key outside the table. */
export function sceneSeparatorGlyph(book: BookContext): string {
  return SCENE_SEPARATORS[book.settings.typography.sceneSeparator] ?? "";
}

/** A matter text with its variables filled in, or nothing when it is blank. */
export function filledMatterText(template: string | undefined, book: BookContext): string | undefined {
  const trimmed = template?.trim() ?? "";
  return trimmed === "" ? undefined : fillTemplate(trimmed, book.variables);
}

/** The rights page's text: the user's own with its variables filled in, else the generated one. */
export function rightsPageText(book: BookContext): string {
  return (
    filledMatterText(book.settings.frontMatter.rightsPageText, book) ?? defaultRightsText(book.universe, book.version, book.now)
  );
}

/** An empty line of a plain text, among its paragraphs (`textParagraphs`). */
export const EMPTY_LINE = "";

/**
 * The paragraphs of a plain text as typed: cut at runs of two or more line feeds and trimmed, blank pieces
 * left out, single line feeds kept inside them as line ends. Every empty line of a run stays an empty line
 * (`EMPTY_LINE`) between the paragraphs it parts: one blank line gives one, two give two.
 */
export function textParagraphs(text: string): string[] {
  const paragraphs: string[] = [];
  for (const piece of text.trim().split(/(\n{2,})/)) {
    if (piece.startsWith("\n\n")) {
      if (paragraphs.length > 0) paragraphs.push(...Array<string>(piece.length - 1).fill(EMPTY_LINE));
      continue;
    }
    const trimmed = piece.trim();
    if (trimmed !== "") paragraphs.push(trimmed);
    // A blank piece joins the empty lines around it.
    else if (paragraphs.length > 0) paragraphs.push(EMPTY_LINE);
  }
  return paragraphs;
}

/** The series line of a title page: the trimmed series and the volume, joined by a middle dot. */
export function seriesLine(book: BookContext): string {
  const { series, seriesIndex } = book.universe.metadata ?? {};
  const volume = seriesIndex === undefined || seriesIndex === null ? "" : String(seriesIndex).trim();
  return [series?.trim() ?? "", volume].filter((part) => part !== "").join(" · ");
}

/** The trimmed text, or nothing when it is blank. */
export function nonBlank(text: string | undefined): string | undefined {
  const trimmed = text?.trim() ?? "";
  return trimmed === "" ? undefined : trimmed;
}

/** The about-the-author heading: the trimmed author, else the dictionary's label. */
export function aboutAuthorTitle(book: BookContext): string {
  return nonBlank(book.universe.metadata?.author) ?? book.texts.publish.backMatter.aboutAuthor;
}
