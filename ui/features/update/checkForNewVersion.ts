import { readPreference, writePreference } from "../../preferences/preferences";
import { compareVersions } from "../document-file";
import { DEFAULT_NEWS_URL, UPDATE_CHECK_INTERVAL_MS, VERSION_FILE_URL, type UpdateInformation } from "./model";
import { getUpdateCheckEnabled } from "./updateCheckSetting";

// The version file's JSON, or undefined when it could not be had; failures are never shown.
async function fetchVersionFile(): Promise<unknown> {
  try {
    const response = await fetch(VERSION_FILE_URL, { cache: "no-store" });
    return response.ok ? ((await response.json()) as unknown) : undefined;
  } catch {
    return undefined;
  }
}

const textField = (file: unknown, key: string): string | undefined => {
  const value = typeof file === "object" && file !== null ? (file as Record<string, unknown>)[key] : undefined;
  return typeof value === "string" && value !== "" ? value : undefined;
};

async function check(runningVersion: string, now: () => number): Promise<UpdateInformation | null> {
  if (!(await getUpdateCheckEnabled())) return null;
  const startedAt = now();
  if (startedAt - (await readPreference("updateCheckLastAt")) < UPDATE_CHECK_INTERVAL_MS) return null;
  const file = await fetchVersionFile();
  // A failed look is not counted, so the next start tries again.
  if (file === undefined) return null;
  await writePreference("updateCheckLastAt", startedAt);

  const version = textField(file, "version");
  if (version === undefined || compareVersions(version, runningVersion) <= 0) return null;
  const dismissed = await readPreference("updateNoticeDismissedVersion");
  if (dismissed !== undefined && compareVersions(version, dismissed) <= 0) return null;
  return { version, novidadesUrl: textField(file, "novidades") ?? DEFAULT_NEWS_URL };
}

/**
 * The daily version check: asks the maker's web site for the newest version at most once a day,
 * unless the user turned it off, and answers a newer version that was not dismissed. Answers
 * null for everything else, failures included.
 */
export function checkForNewVersion(runningVersion: string, now: () => number = Date.now): Promise<UpdateInformation | null> {
  return check(runningVersion, now).catch(() => null);
}
