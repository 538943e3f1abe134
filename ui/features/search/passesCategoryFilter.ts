/**
 * Whether a result of this category shows: always with no category selected, always for a chapter (no
 * category), else when its category is selected.
 */
export function passesCategoryFilter(categoryId: string | null, selectedCategoryIds: ReadonlySet<string>): boolean {
  return selectedCategoryIds.size === 0 || categoryId === null || categoryId === "" || selectedCategoryIds.has(categoryId);
}
