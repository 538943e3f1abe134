import type { WritingStats } from "../model";
import { finiteOrNone, isRecord, readOnce, withReadValues, type Stored } from "./storedValues";

function readDailyWords(value: unknown): Record<string, number> {
  if (!isRecord(value)) return {};
  const entries = Object.entries(value);
  const counted = entries.filter(([, words]) => finiteOrNone(words) !== undefined);
  return (counted.length === entries.length ? value : Object.fromEntries(counted)) as Record<string, number>;
}

const readStoredStats = readOnce((stored: Stored) =>
  withReadValues<WritingStats>(stored, {
    dailyWords: readDailyWords(stored.dailyWords),
    lastKnownTotal: finiteOrNone(stored.lastKnownTotal) ?? 0,
    monthlyGoal: finiteOrNone(stored.monthlyGoal),
  }),
);

/** The stored writing statistics as the views expect them, or undefined when they are no record. */
export function readWritingStats(value: unknown): WritingStats | undefined {
  return isRecord(value) ? readStoredStats(value) : undefined;
}
