/** Work done a slice at a time: it pauses between slices, and gives its result when the last is done. */
export type InSlices<Result> = Generator<void, Result, void>;

/** Does every slice of `work` at once and gives its result. */
export function allAtOnce<Result>(work: InSlices<Result>): Result {
  for (;;) {
    const slice = work.next();
    if (slice.done) return slice.value;
  }
}
