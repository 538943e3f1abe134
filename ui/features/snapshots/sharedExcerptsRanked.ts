import type { Universe } from "../universe/model";
import type { SharedExcerpt } from "./SharedExcerpt";

/** Most shared first; equal counts by latest share first; equal in both, list order (the sort is stable). */
export function rankExcerpts(excerpts: readonly SharedExcerpt[]): SharedExcerpt[] {
  return excerpts.toSorted(
    (first, second) => second.shareCount - first.shareCount || compareText(second.lastSharedAt, first.lastSharedAt),
  );
}

/** The universe's excerpts in ranking order, as a new list. */
export function sharedExcerptsRanked(universe: Pick<Universe, "sharedExcerpts">): SharedExcerpt[] {
  return rankExcerpts(universe.sharedExcerpts ?? []);
}

// Timestamps share one fixed form, so text order is time order.
function compareText(first: string, second: string): number {
  return first < second ? -1 : first > second ? 1 : 0;
}
