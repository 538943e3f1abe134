// The ids Markdown readers (GitHub, GitLab, most editors' previews) give headings: the heading's text
// in lower case, with everything but letters, digits, marks, spaces, "-" and "_" removed and each space
// made a "-"; a later heading with a taken id gets "-1", "-2" and so on, in document order.

/** The id of a heading with this text, before any number is added for a taken id. */
export function headingId(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^\p{L}\p{M}\p{N}\s_-]/gu, "")
    .replace(/\s/g, "-");
}

// A heading line as this writer writes it, also inside quotes and list items.
const HEADING_LINE = /^(?:>\s?|[-+*]\s+|\d+\.\s+|\s)*#{1,6}\s+(.*)$/gm;
// A link's target is not part of its heading's text.
const LINK = /\[((?:\\.|[^\]\\])*)\]\([^)]*\)/g;

/** Hands out heading ids as a reader does while reading a document from its start. */
export class HeadingIds {
  private readonly taken = new Map<string, number>();

  /** The id of the next heading, whose text is `text`. */
  next(text: string): string {
    const base = headingId(text);
    let id = base;
    while (this.taken.has(id)) {
      const count = this.taken.get(base)! + 1;
      this.taken.set(base, count);
      id = `${base}-${count}`;
    }
    this.taken.set(id, 0);
    return id;
  }

  /** The ids of the headings of a piece of Markdown, in order, taken as the reader takes them. */
  ofMarkdown(markdown: string): string[] {
    return [...markdown.matchAll(HEADING_LINE)].map((match) => this.next(match[1].replace(LINK, "$1").trim()));
  }
}
