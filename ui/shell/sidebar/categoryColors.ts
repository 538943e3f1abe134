/** The colours offered for a category, stored in its `color` as the text itself. */
export const CATEGORY_COLORS = [
  "oklch(58% .13 35)",
  "oklch(60% .13 60)",
  "oklch(60% .13 85)",
  "oklch(58% .13 150)",
  "oklch(58% .13 180)",
  "oklch(58% .13 200)",
  "oklch(58% .13 230)",
  "oklch(58% .13 260)",
  "oklch(58% .13 300)",
  "oklch(58% .14 340)",
] as const;
