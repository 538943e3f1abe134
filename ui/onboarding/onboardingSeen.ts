import { readPreference, writePreference } from "../preferences/preferences";

/** Whether the tour was finished or skipped once. */
export function readOnboardingSeen(): Promise<boolean> {
  return readPreference("onboardingSeen");
}

export function writeOnboardingSeen(): Promise<void> {
  return writePreference("onboardingSeen", true);
}
