/** The part of a 2D context that measures text. */
export type TextMeasurer = Pick<CanvasRenderingContext2D, "measureText">;

// A line break, or a word: a run without white space.
const BREAK_OR_WORD = /(\r\n|\r|\n)|\S+/g;

/**
 * The lines of a text in the context's current font: each line break starts a new line, words fill a line
 * greedily up to `maxWidth`, a word wider than that stands alone, and empty lines are dropped. At most
 * `maxLines` lines are made: the words after them are never read, so a text far longer than what can be
 * shown costs no more than what is.
 */
export function wrapCardLines(context: TextMeasurer, text: string, maxWidth: number, maxLines = Infinity): string[] {
  const lines: string[] = [];
  let line = "";
  const finishLine = () => {
    if (line !== "") lines.push(line);
    line = "";
  };
  for (const [token, lineBreak] of text.matchAll(BREAK_OR_WORD)) {
    if (lines.length >= maxLines) return lines.slice(0, maxLines);
    if (lineBreak !== undefined) {
      finishLine();
      continue;
    }
    const joined = line === "" ? token : `${line} ${token}`;
    if (line !== "" && context.measureText(joined).width > maxWidth) {
      finishLine();
      line = token;
    } else {
      line = joined;
    }
  }
  finishLine();
  return lines.slice(0, maxLines);
}
