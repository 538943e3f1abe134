import { readUsageConsent } from "../consent/usageConsent";
import { readPreference } from "../preferences/preferences";
import { detectPlatform } from "./detectPlatform";
import { ensureInstallId } from "./ensureInstallId";
import { USAGE_COUNTER_NAMES, type UsageCounters } from "../preferences/UsageCounters";
import { usageServiceKey, USAGE_EVENTS_URL } from "./usageService";
import { usageSnapshotRow } from "./UsageSnapshotRow";
import { updateUsageCounters } from "./updateUsageCounters";

// Counts made while a report was on its way stay: only what it carried is taken away.
const withoutSent = (sent: UsageCounters) => (current: UsageCounters) =>
  Object.fromEntries(USAGE_COUNTER_NAMES.map((name) => [name, Math.max(0, current[name] - sent[name])])) as UsageCounters;

async function sendOneReport(words: number, appVersion: string): Promise<void> {
  const key = usageServiceKey();
  if (key === null) return;
  // Consent is read again here: a decision that could not be stored sends nothing.
  if ((await readUsageConsent()) !== true) return;
  const counters = await readPreference("analyticsCounters");
  const row = usageSnapshotRow(await ensureInstallId(), counters, words, appVersion, detectPlatform());
  let response: Response;
  try {
    response = await fetch(USAGE_EVENTS_URL, {
      method: "POST",
      headers: {
        "Content-Type": "application/json",
        apikey: key,
        Authorization: `Bearer ${key}`,
        Prefer: "return=minimal",
      },
      body: JSON.stringify(row),
    });
  } catch (error) {
    console.debug("Analytics: falha ao enviar o snapshot de uso (ignorado):", error);
    return;
  }
  // Any other answer keeps the counts for the next report.
  if (response.ok) await updateUsageCounters(withoutSent(counters));
}

let reports: Promise<unknown> = Promise.resolve();

/**
 * Sends one usage report when the stored consent is exactly true and the build has a service
 * key; nothing at all leaves otherwise. Reports go one after another, so two never carry the
 * same counts. Rejects only when the preferences cannot be read or written.
 */
export function sendUsageSnapshot(words: number, appVersion: string): Promise<void> {
  const report = reports.then(() => sendOneReport(words, appVersion));
  reports = report.catch(() => undefined);
  return report;
}
