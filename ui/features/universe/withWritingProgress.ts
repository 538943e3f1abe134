import { dateKey } from "../rich-text/dateKey";
import { totalWords } from "../rich-text/totalWords";
import type { Universe } from "./model";

/**
 * The universe with the change of its chapter word total booked to today's local date, or the same universe
 * when the total has not moved. The first record only starts the statistics and books nothing.
 */
export function withWritingProgress(universe: Universe): Universe {
  const total = totalWords(universe);
  const stats = universe.writingStats;
  if (stats === undefined) return { ...universe, writingStats: { dailyWords: {}, lastKnownTotal: total } };
  if (total === stats.lastKnownTotal) return universe;
  const day = dateKey(new Date());
  const dailyWords = { ...stats.dailyWords, [day]: (stats.dailyWords[day] ?? 0) + total - stats.lastKnownTotal };
  return { ...universe, writingStats: { ...stats, lastKnownTotal: total, dailyWords } };
}
