import { toUsageCounters } from "./UsageCounters";
import { readStoredValue, storeValue } from "./preferencesFile";

const isBoolean = (value: unknown): value is boolean => typeof value === "boolean";
const isText = (value: unknown): value is string => typeof value === "string";

const booleanOr = (fallback: boolean) => (stored: unknown) => (isBoolean(stored) ? stored : fallback);
const optional =
  <T>(accepts: (value: unknown) => value is T) =>
  (stored: unknown): T | undefined =>
    accepts(stored) ? stored : undefined;

/**
 * The interface keys of preferences.json. Each reader turns what is stored (undefined when the
 * key is absent or null) into the key's value: a value of another type reads as the default.
 * The recent-document keys belong to the document files and are read there.
 */
const PREFERENCE_READERS = {
  collapsedSections: (stored: unknown): string[] => (Array.isArray(stored) && stored.every(isText) ? stored : []),
  locale: optional((value): value is "pt" | "en" => value === "pt" || value === "en"),
  themePreference: (stored: unknown): "light" | "dark" => (stored === "dark" ? "dark" : "light"),
  soundEnabled: booleanOr(true),
  onboardingSeen: booleanOr(false),
  analyticsConsent: optional(isBoolean),
  analyticsInstallId: optional((value): value is string => isText(value) && value !== ""),
  analyticsCounters: toUsageCounters,
  updateCheckEnabled: booleanOr(true),
  updateCheckLastAt: (stored: unknown): number => (typeof stored === "number" && Number.isFinite(stored) ? stored : 0),
  updateNoticeDismissedVersion: optional(isText),
};

export type PreferenceKey = keyof typeof PREFERENCE_READERS;

export type Preferences = { [Key in PreferenceKey]: ReturnType<(typeof PREFERENCE_READERS)[Key]> };

/** Reads a preference; absence, null and a value of the wrong type give its default. */
export async function readPreference<Key extends PreferenceKey>(key: Key): Promise<Preferences[Key]> {
  const stored = await readStoredValue(key);
  return PREFERENCE_READERS[key](stored) as Preferences[Key];
}

/** Stores a preference and saves the file. */
export function writePreference<Key extends PreferenceKey>(key: Key, value: NonNullable<Preferences[Key]>): Promise<void> {
  return storeValue(key, value);
}
