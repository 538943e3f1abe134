/** The part of a 2D context that measures text. */
export type TextMeasurer = Pick<CanvasRenderingContext2D, "measureText">;

/**
 * The lines of a text in the context's current font: each line break starts a new line, words fill a line
 * greedily up to `maxWidth`, a word wider than that stands alone, and empty lines are dropped.
 */
export function wrapCardLines(context: TextMeasurer, text: string, maxWidth: number): string[] {
  const lines: string[] = [];
  for (const piece of text.split(/\r\n|\r|\n/)) {
    let line = "";
    for (const word of piece.split(/\s+/)) {
      if (word === "") continue;
      const joined = line === "" ? word : `${line} ${word}`;
      if (line !== "" && context.measureText(joined).width > maxWidth) {
        lines.push(line);
        line = word;
      } else {
        line = joined;
      }
    }
    if (line !== "") lines.push(line);
  }
  return lines;
}
