import { newId } from "../features/rich-text";
import { readPreference, writePreference } from "../preferences/preferences";

/** The installation's random id, created and stored the first time a report is prepared. */
export async function ensureInstallId(): Promise<string> {
  const stored = await readPreference("analyticsInstallId");
  if (stored) return stored;
  const created = newId();
  await writePreference("analyticsInstallId", created);
  return created;
}
