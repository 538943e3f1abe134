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

// A heading line as this writer writes it, also inside quotes and list items; tried at one place at a time.
const HEADING_LINE = /^(?:>\s?|[-+*]\s+|\d+\.\s+|\s)*#{1,6}\s+(.*)$/my;
// What may stand before a heading's first "#" on its line (and on blank lines above it, "\s" being line ends too).
const BEFORE_HEADING_MARK = /[>\s\-+*\d.]/;
const LINE_TERMINATOR = /[\n\r\u2028\u2029]/;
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
    return headingTexts(markdown).map((text) => this.next(text.replace(LINK, "$1").trim()));
  }
}

const isLineStart = (text: string, index: number) => index === 0 || LINE_TERMINATOR.test(text[index - 1]);

/**
 * The texts of the heading lines, as a search for `HEADING_LINE` through the whole text finds them. The
 * search is tried only at the line starts before each "#", back to where other text stands: a book holds
 * few "#", and a search at every line start was a tenth of the Markdown book's time in the web view.
 */
function headingTexts(markdown: string): string[] {
  const texts = [];
  let searchFrom = 0;
  for (let mark = markdown.indexOf("#"); mark !== -1; mark = markdown.indexOf("#", Math.max(mark + 1, searchFrom))) {
    let start = mark;
    while (start > searchFrom && BEFORE_HEADING_MARK.test(markdown[start - 1])) start -= 1;
    for (; start <= mark; start++) {
      if (!isLineStart(markdown, start)) continue;
      HEADING_LINE.lastIndex = start;
      const heading = HEADING_LINE.exec(markdown);
      if (heading === null) continue;
      texts.push(heading[1]);
      searchFrom = HEADING_LINE.lastIndex;
      break;
    }
  }
  return texts;
}
