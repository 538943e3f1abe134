import { countWordRuns } from "./countWordRuns";
import { countWords } from "./countWords";
import type { EntityNameResolver } from "./entityNameResolver";
import type { RichTextNode } from "./RichTextDocument";

/**
 * Counts a document's words as `countWords` does, remembering each block's count: texts that share blocks (a
 * chapter before and after a keystroke, the versions of a text read from snapshots) count a shared block once.
 * The counts hold while the names that mentions resolve to stay the same.
 */
export function blockWordCounter(resolveName: EntityNameResolver): (document: RichTextNode) => number {
  const counted = new WeakMap<RichTextNode, number>();
  const blockWords = (block: RichTextNode) => {
    let words = counted.get(block);
    if (words === undefined) {
      words = countWords(block, resolveName);
      counted.set(block, words);
    }
    return words;
  };
  return (document) =>
    (document.content ?? []).reduce(
      (sum, block) => sum + blockWords(block),
      document.text === undefined ? 0 : countWordRuns(document.text),
    );
}
