import type { CountUse, UsageCounterName } from "../preferences/UsageCounters";
import { updateUsageCounters } from "./updateUsageCounters";

/**
 * Adds one to a counter of the usage report, whether or not reporting is agreed to.
 * Never rejects: callers do not wait, and a count that cannot be stored is simply lost.
 */
export function bumpUsageCounter(name: UsageCounterName): Promise<void> {
  return updateUsageCounters((counters) => ({ ...counters, [name]: counters[name] + 1 })).then(
    () => undefined,
    () => undefined,
  );
}

/** The counter as the shell hands it to the features: counts without waiting. */
export const countUse: CountUse = (name) => void bumpUsageCounter(name);
