import type { RichTextNode } from "../../../rich-text/RichTextDocument";

/** One block of a list item, as the book sets it. */
export interface ListEntry {
  /** The item's child block: a paragraph, or a quotation or heading whose text stands as one. */
  node: RichTextNode;
  /** The list the item belongs to; every list numbers its items anew. */
  list: RichTextNode;
  ordered: boolean;
  /** 0 for a list in the text, one more for each list that holds it. */
  level: number;
  /** The item's number ("1.") or bullet on its first block; none on the item's later blocks. */
  marker?: string;
}

export const LIST_BULLET = "\u2022";

export function isList(node: RichTextNode): boolean {
  return node.type === "bulletList" || node.type === "orderedList";
}

/** The number an ordered list starts from: its `start` attribute when that is a whole number, else 1. */
export function listStart(list: RichTextNode): number {
  const start = list.attrs?.start;
  return typeof start === "number" && Number.isInteger(start) && start >= 0 ? start : 1;
}

/** The blocks of a list's items in reading order, a list inside an item giving its own entries one level deeper. */
export function listEntries(list: RichTextNode, level = 0): ListEntry[] {
  const ordered = list.type === "orderedList";
  const entries: ListEntry[] = [];
  let number = listStart(list);
  for (const item of list.content ?? []) {
    let marker: string | undefined = ordered ? `${number}.` : LIST_BULLET;
    number += 1;
    const children = item.content ?? [];
    // An item without blocks still shows its number.
    if (children.length === 0) entries.push({ node: item, list, ordered, level, marker });
    for (const child of children) {
      if (isList(child)) {
        entries.push(...listEntries(child, level + 1));
        continue;
      }
      entries.push({ node: child, list, ordered, level, marker });
      marker = undefined;
    }
  }
  return entries;
}
