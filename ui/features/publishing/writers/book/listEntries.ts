import type { BookBlock, BookList } from "./BookBlock";

/** One block of a list item, for a format that sets a list as a run of paragraphs. */
export interface ListEntry {
  /** The item's block: a paragraph, or a quotation or heading whose text stands as one. */
  block: BookBlock;
  /** The list the item belongs to. */
  list: BookList;
  /** 0 for a list in the text, one more for each list that holds it. */
  level: number;
  /** The item's number ("1.") or bullet on its first block; none on the item's later blocks. */
  marker?: string;
}

export const LIST_BULLET = "\u2022";

const EMPTY_ITEM: BookBlock = { kind: "paragraph", runs: [] };

/** The blocks of a list's items in reading order, a list inside an item giving its own entries one level deeper. */
export function listEntries(list: BookList, level = 0): ListEntry[] {
  const entries: ListEntry[] = [];
  list.items.forEach((item, index) => {
    let marker: string | undefined = list.ordered ? `${list.start + index}.` : LIST_BULLET;
    // An item without blocks still shows its number.
    if (item.length === 0) entries.push({ block: EMPTY_ITEM, list, level, marker });
    for (const block of item) {
      if (block.kind === "list") {
        entries.push(...listEntries(block, level + 1));
        continue;
      }
      entries.push({ block, list, level, marker });
      marker = undefined;
    }
  });
  return entries;
}
