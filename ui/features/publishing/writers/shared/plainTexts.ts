// The rules for the plain texts of a book (matter pages, the synopsis, title-page lines), the same in every format.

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

/** The trimmed text, or nothing when it is blank. */
export function nonBlank(text: string | undefined): string | undefined {
  const trimmed = text?.trim() ?? "";
  return trimmed === "" ? undefined : trimmed;
}
