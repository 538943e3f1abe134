import { readPreference, writePreference } from "../../preferences/preferences";

/** Whether the daily version check runs; true unless the user turned it off. */
export function getUpdateCheckEnabled(): Promise<boolean> {
  return readPreference("updateCheckEnabled");
}

export function setUpdateCheckEnabled(enabled: boolean): Promise<void> {
  return writePreference("updateCheckEnabled", enabled);
}

/** Stores the version whose notice the user dismissed; it and older ones are not announced again. */
export function writeDismissedVersion(version: string): Promise<void> {
  return writePreference("updateNoticeDismissedVersion", version);
}
