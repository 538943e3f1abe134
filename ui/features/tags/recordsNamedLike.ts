/**
 * The records whose name contains the typed text, trimmed, ignoring letter case (a plain substring test), in
 * their given order and at most `limit` of them; a blank text matches nothing.
 */
export function recordsNamedLike<Named extends { name: string }>(
  records: readonly Named[],
  typed: string,
  limit: number,
): Named[] {
  const wanted = typed.trim().toLowerCase();
  if (wanted === "") return [];
  const found: Named[] = [];
  for (const record of records) {
    if (found.length === limit) break;
    if (record.name.toLowerCase().includes(wanted)) found.push(record);
  }
  return found;
}
