/** The width in pixels of a text in the font currently chosen. */
export type MeasureText = (text: string) => number;

/** A wrapped line with its measured width. */
export interface WrappedLine {
  text: string;
  width: number;
}

/**
 * Fills lines greedily: a word goes onto the current line unless that makes a non-empty line wider than
 * `maxWidth`. Whitespace of any kind, line breaks included, only separates words. A word wider than
 * `maxWidth` stands alone on its line and is not broken.
 */
export function wrapCoverText(text: string, maxWidth: number, measure: MeasureText): WrappedLine[] {
  const lines: WrappedLine[] = [];
  let line: WrappedLine | null = null;
  for (const word of text.split(/\s+/).filter((piece) => piece !== "")) {
    const candidate: string = line === null ? word : `${line.text} ${word}`;
    const width = measure(candidate);
    if (line !== null && width > maxWidth) {
      lines.push(line);
      line = { text: word, width: measure(word) };
    } else {
      line = { text: candidate, width };
    }
  }
  if (line !== null) lines.push(line);
  return lines;
}
