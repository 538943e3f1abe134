/** The counted actions of the usage report, in the order the stored record keeps them. */
export const USAGE_COUNTER_NAMES = [
  "chaptersCreated",
  "entitiesCreated",
  "universesCreated",
  "epubExports",
  "versionRestores",
  "cardsShared",
] as const;

export type UsageCounterName = (typeof USAGE_COUNTER_NAMES)[number];

export type UsageCounters = Record<UsageCounterName, number>;

/** Counts one action of the usage report; the shell hands it to the features that do the counted actions. */
export type CountUse = (name: UsageCounterName) => void;

function isCount(value: unknown): value is number {
  return Number.isSafeInteger(value) && (value as number) >= 0;
}

/** Reads a stored counters record; a counter that is missing or not a whole count reads as 0. */
export function toUsageCounters(stored: unknown): UsageCounters {
  const record = typeof stored === "object" && stored !== null ? (stored as Record<string, unknown>) : {};
  return Object.fromEntries(USAGE_COUNTER_NAMES.map((name) => [name, isCount(record[name]) ? record[name] : 0])) as UsageCounters;
}
