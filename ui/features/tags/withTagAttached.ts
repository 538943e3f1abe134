/** The tag list with the id appended, or the same list when it already holds the id. */
export function withTagAttached(tagIds: string[], tagId: string): string[] {
  return tagIds.includes(tagId) ? tagIds : [...tagIds, tagId];
}
