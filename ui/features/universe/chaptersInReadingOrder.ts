import type { Chapter } from "./model";

/** The chapters by `order`, ascending; chapters with equal `order` keep their list order. */
export function chaptersInReadingOrder(chapters: readonly Chapter[]): Chapter[] {
  return chapters.toSorted((first, second) => first.order - second.order);
}
