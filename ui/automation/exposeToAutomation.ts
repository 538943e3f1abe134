declare global {
  interface Window {
    /** Page functions that end-to-end cases and benchmarks call by name; present only under WebDriver. */
    __fabulanosAutomation?: Record<string, (...args: never[]) => unknown>;
  }
}

/**
 * Lets a WebDriver session call `run` by name from its scripts, for work no control of the page starts
 * on its own. Outside a WebDriver session it does nothing.
 */
export function exposeToAutomation(name: string, run: (...args: never[]) => unknown): void {
  if (typeof navigator === "undefined" || !navigator.webdriver) return;
  window.__fabulanosAutomation ??= {};
  window.__fabulanosAutomation[name] = run;
}
