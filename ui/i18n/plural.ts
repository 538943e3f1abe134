/** The singular form exactly when the count is 1; every other count, 0 included, takes the plural. */
export function plural(count: number, singular: string, pluralForm: string): string {
  return count === 1 ? singular : pluralForm;
}
