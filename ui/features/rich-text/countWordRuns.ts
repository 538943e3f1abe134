/** Whether a UTF-16 code unit is one of the whitespace characters that separate words. */
function isWhitespace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** The number of maximal runs of non-whitespace characters in a text. */
export function countWordRuns(text: string): number {
  let runs = 0;
  let inRun = false;
  for (let index = 0; index < text.length; index++) {
    const whitespace = isWhitespace(text.charCodeAt(index));
    if (!whitespace && !inRun) runs++;
    inRun = !whitespace;
  }
  return runs;
}
