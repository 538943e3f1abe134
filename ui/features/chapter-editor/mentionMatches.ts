import type { Entity } from "../universe/model";

export const MAX_MENTION_RESULTS = 8;

/**
 * The entities a mention search lists: every entity for a blank search, else those whose name or one of whose
 * aliases contains the trimmed search text ignoring letter case (no accent folding, no ranking), in stored
 * order, at most eight.
 */
export function mentionMatches(entities: readonly Entity[], search: string): Entity[] {
  const wanted = search.trim().toLowerCase();
  const matches = (text: string) => text.toLowerCase().includes(wanted);
  const found: Entity[] = [];
  for (const entity of entities) {
    if (found.length === MAX_MENTION_RESULTS) break;
    if (wanted === "" || matches(entity.name) || entity.aliases.some(matches)) found.push(entity);
  }
  return found;
}
