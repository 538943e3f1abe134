/** What a mention query asks for: the text a chip shows instead of the name, and the text entities are searched by. */
export interface MentionQuery {
  label: string | null;
  search: string;
}

/**
 * Splits the text typed after "[[" at its first "::": "her mother::Maria" shows "her mother" and searches
 * "Maria"; "Joana::" shows and searches "Joana"; "::Maria" only searches.
 */
export function parseMentionQuery(query: string): MentionQuery {
  const separator = query.indexOf("::");
  if (separator < 0) return { label: null, search: query };
  const label = query.slice(0, separator).trim();
  const search = query.slice(separator + 2);
  if (label === "") return { label: null, search };
  return { label, search: search.trim() === "" ? label : search };
}
