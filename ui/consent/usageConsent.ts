import { readPreference, writePreference } from "../preferences/preferences";

/** The stored usage-reporting decision as the shell knows it. */
export type ConsentState = "not read" | "undecided" | boolean;

/** The stored usage-reporting decision, or undefined while none has been taken. */
export function readUsageConsent(): Promise<boolean | undefined> {
  return readPreference("analyticsConsent");
}

export function writeUsageConsent(consent: boolean): Promise<void> {
  return writePreference("analyticsConsent", consent);
}
