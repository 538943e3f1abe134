import { useSyncExternalStore } from "react";

/** The one breakpoint of the interface; the style sheet uses the same width. */
export const NARROW_LAYOUT_QUERY = "(max-width: 900px)";

function subscribe(onChange: () => void): () => void {
  const query = window.matchMedia(NARROW_LAYOUT_QUERY);
  query.addEventListener("change", onChange);
  return () => query.removeEventListener("change", onChange);
}

const isNarrow = () => window.matchMedia(NARROW_LAYOUT_QUERY).matches;

/** For views: whether the window is at most 900 px wide, redrawing the view when that changes. */
export function watchNarrowLayout(): boolean {
  return useSyncExternalStore(subscribe, isNarrow);
}
