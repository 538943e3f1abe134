import { diffWords } from "diff";

/** One piece of the word diff as shown: unchanged, added or removed text. */
export interface DiffPiece {
  text: string;
  added: boolean;
  removed: boolean;
}

/** Words of unchanged text kept on each side of the changes; pieces count words and the spaces between. */
export const DIFF_CONTEXT_WORDS = 10;

const CONTEXT_PIECES = 2 * DIFF_CONTEXT_WORDS;

/** Shown, in both languages, when the two texts differ in nothing but spacing. */
export const NO_TEXT_CHANGE = "Nenhuma mudança de texto nesse trecho.";

const plain = (text: string): DiffPiece => ({ text, added: false, removed: false });

/** Words and the whitespace runs between them; an empty piece at an end that is whitespace. */
const wordPieces = (text: string) => text.split(/(\s+)/);

/**
 * The word diff of an older text against the present one, with the unchanged text before the first change
 * and after the last cut to its nearest 20 pieces; unchanged text between changes is kept whole.
 */
export function diffExcerpt(oldText: string, newText: string): DiffPiece[] {
  const parts = diffWords(oldText.trim(), newText.trim());
  const changed = parts.flatMap((part, index) => (part.added || part.removed ? [index] : []));
  if (changed.length === 0) return [plain(NO_TEXT_CHANGE)];
  const first = changed[0];
  const last = changed[changed.length - 1];
  const pieces: DiffPiece[] = [];
  if (first > 0) {
    const before = wordPieces(parts[first - 1].value);
    pieces.push(plain(before.length > CONTEXT_PIECES ? "…" + before.slice(-CONTEXT_PIECES).join("") : parts[first - 1].value));
  }
  for (const part of parts.slice(first, last + 1)) {
    pieces.push({ text: part.value, added: part.added, removed: part.removed });
  }
  if (last < parts.length - 1) {
    const after = wordPieces(parts[last + 1].value);
    pieces.push(plain(after.length > CONTEXT_PIECES ? after.slice(0, CONTEXT_PIECES).join("") + "…" : parts[last + 1].value));
  }
  return pieces;
}
