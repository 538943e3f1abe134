// WebKitGTK offers requestIdleCallback only in some builds; where it is missing a second's wait stands in.
const FALLBACK_DELAY_MS = 1000;

/** Runs `work` once the page is next idle; returns the function that calls it off. */
export function whenIdle(work: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const handle = requestIdleCallback(work);
    return () => cancelIdleCallback(handle);
  }
  const handle = setTimeout(work, FALLBACK_DELAY_MS);
  return () => clearTimeout(handle);
}
