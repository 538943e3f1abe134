import { readPreference, writePreference } from "../preferences/preferences";
import type { UsageCounters } from "../preferences/UsageCounters";

let queue: Promise<unknown> = Promise.resolve();

/**
 * Every change of the stored counters goes through here, one after another: a change is a
 * read and a later write of the same key, so two of them running side by side would lose one.
 * Resolves to the counters stored, rejects when the file cannot be read or written.
 */
export function updateUsageCounters(change: (counters: UsageCounters) => UsageCounters): Promise<UsageCounters> {
  const update = queue.then(async () => {
    const next = change(await readPreference("analyticsCounters"));
    await writePreference("analyticsCounters", next);
    return next;
  });
  queue = update.catch(() => undefined);
  return update;
}
