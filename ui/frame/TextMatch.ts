/** Characters [start, end) of a text's plain text with its leading and trailing whitespace removed. */
export interface TextMatch {
  start: number;
  end: number;
}
