import { useEffect } from "react";
import { APP_VERSION } from "../features/document-file";
import { totalWords } from "../features/rich-text";
import { universeStore, readUniverse } from "../features/universe";
import type { ConsentState } from "../consent/usageConsent";
import { sendUsageSnapshot } from "./sendUsageSnapshot";

export const USAGE_REPORT_DELAY_MS = 3_000;

/** The chapter words of the universe open at this moment, 0 when none is. */
function wordsOfOpenUniverse(): number {
  const universe = readUniverse(universeStore.getState().universe);
  return universe === null ? 0 : totalWords(universe);
}

/**
 * Sends a usage report 3 seconds after the shell's consent copy becomes true: at start when the
 * stored consent is true, and each time the user agrees again. A change away from true before
 * then cancels it. Failures are dropped.
 */
export function useUsageReport(consent: ConsentState): void {
  useEffect(() => {
    if (consent !== true) return;
    const timer = setTimeout(() => {
      sendUsageSnapshot(wordsOfOpenUniverse(), APP_VERSION).catch(() => undefined);
    }, USAGE_REPORT_DELAY_MS);
    return () => clearTimeout(timer);
  }, [consent]);
}
