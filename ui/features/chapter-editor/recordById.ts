// One lookup table per list value: lists are replaced, never changed, so a table stays valid as long as its list.
const tables = new WeakMap<readonly { id: string }[], Map<string, unknown>>();

/**
 * The first record of the list with the id. Thousands of chips look their entity up at every change of the
 * store, so each list value is indexed once rather than searched by every chip.
 */
export function recordById<Record extends { id: string }>(records: readonly Record[], id: string): Record | undefined {
  let table = tables.get(records);
  if (table === undefined) {
    table = new Map();
    for (const record of records) if (!table.has(record.id)) table.set(record.id, record);
    tables.set(records, table);
  }
  return table.get(id) as Record | undefined;
}
