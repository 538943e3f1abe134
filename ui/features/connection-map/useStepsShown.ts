import { useEffect, useState } from "react";

// What one animation frame adds of a new drawing, so that no frame holds the window long.
export const LINES_PER_STEP = 200;
export const NODES_PER_STEP = 80;

/**
 * How many steps of a large drawing to show: one at first, one more at each animation frame until all `steps`
 * are shown, counting again from one whenever `drawing` changes. A drawing of thousands of elements then
 * reaches the screen over a few short frames instead of holding the window for one long one.
 */
export function useStepsShown(drawing: unknown, steps: number): number {
  const [shown, setShown] = useState({ drawing, count: 1 });
  const count = shown.drawing === drawing ? shown.count : 1;
  if (shown.drawing !== drawing) setShown({ drawing, count });
  useEffect(() => {
    if (count >= steps) return;
    const frame = requestAnimationFrame(() => setShown({ drawing, count: count + 1 }));
    return () => cancelAnimationFrame(frame);
  }, [drawing, count, steps]);
  return Math.min(count, steps);
}

/** `items` cut into runs of `size`, in order. */
export function inRuns<Item>(items: readonly Item[], size: number): (readonly Item[])[] {
  const runs: Item[][] = [];
  for (let start = 0; start < items.length; start += size) runs.push(items.slice(start, start + size));
  return runs;
}
