import { dateKey } from "../rich-text/dateKey";

/** Today and the days before it that the overview's progress line looks back on. */
export const ACTIVITY_WINDOW_DAYS = 30;

/** How many of today and the 29 local calendar days before it have words written. */
export function activeDaysInWindow(dailyWords: Readonly<Record<string, number>>, now: Date): number {
  let active = 0;
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  for (let step = 0; step < ACTIVITY_WINDOW_DAYS; step++) {
    if ((dailyWords[dateKey(day)] ?? 0) > 0) active++;
    day.setDate(day.getDate() - 1);
  }
  return active;
}
