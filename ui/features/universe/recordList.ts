/** Matches the record of that id. A stored list may hold values that are not records (a hand-edited file); they match no id. */
export const hasId =
  (id: string) =>
  (record: { id: string } | null): boolean =>
    record?.id === id;

/**
 * The list with the first record of that id replaced by its changed copy, or the same list when no record
 * has the id.
 */
export function replaceRecord<Item extends { id: string }>(list: Item[], id: string, change: (record: Item) => Item): Item[] {
  const index = list.findIndex(hasId(id));
  return index < 0 ? list : list.with(index, change(list[index]));
}

/** The list without the records that match, or the same list when none does. */
export function removeRecords<Item>(list: Item[], matches: (record: Item) => boolean): Item[] {
  const kept = list.filter((record) => !matches(record));
  return kept.length === list.length ? list : kept;
}

/** The list with every record passed through `change`, or the same list when `change` kept every record. */
export function mapRecords<Item>(list: Item[], change: (record: Item) => Item): Item[] {
  let changed = false;
  const mapped = list.map((record) => {
    const next = change(record);
    if (next !== record) changed = true;
    return next;
  });
  return changed ? mapped : list;
}
