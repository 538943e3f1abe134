import { dateKey } from "../rich-text/dateKey";
import { totalWords } from "../rich-text/totalWords";
import type { Universe } from "./model";
import { readUniverse } from "./read/readUniverse";
import { readWritingStats } from "./read/readWritingStats";

/**
 * The universe with the change of its chapter word total booked to today's local date, or the same universe
 * when the total has not moved. The first record only starts the statistics and books nothing.
 */
export function withWritingProgress(universe: Universe): Universe {
  const total = totalWords(readUniverse(universe));
  const stats = universe.writingStats;
  if (stats === undefined) return { ...universe, writingStats: { dailyWords: {}, lastKnownTotal: total } };
  // Statistics of a hand-edited file that do not read as they stand are kept as they are, not booked over.
  if (readWritingStats(stats) !== stats) return universe;
  if (total === stats.lastKnownTotal) return universe;
  const day = dateKey(new Date());
  const dailyWords = { ...stats.dailyWords, [day]: (stats.dailyWords[day] ?? 0) + total - stats.lastKnownTotal };
  return { ...universe, writingStats: { ...stats, lastKnownTotal: total, dailyWords } };
}
