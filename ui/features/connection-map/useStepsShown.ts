import { useEffect, useRef, useState } from "react";
import { useDrawingShown } from "./KeptDrawings";

// What one step adds of a new drawing; a frame adds as many steps as fit in FRAME_BUDGET_MS.
export const LINES_PER_STEP = 200;
export const NODES_PER_STEP = 80;
// Under the 50 ms past which a held window shows, with room for the frame's own work.
const FRAME_BUDGET_MS = 40;

/**
 * How many steps of a large drawing to show: one at first, then more at each animation frame until all `steps`
 * are shown, counting again from one whenever `drawing` changes. A drawing of thousands of elements then
 * reaches the screen over a few short frames instead of holding the window for one long one. Each frame adds
 * as many steps as the time between the last two frames says fit in the budget, at most one more than the
 * frame before (a loaded machine's next frame can be slower), so a fast machine draws in a few frames and a slow
 * one in many short ones. The last step comes in a frame of its own. A drawing kept out of the screen adds no
 * steps until it is shown again.
 */
export function useStepsShown(drawing: unknown, steps: number): number {
  const [shown, setShown] = useState({ drawing, count: 1, added: 1 });
  const current = shown.drawing === drawing ? shown : { drawing, count: 1, added: 1 };
  if (shown.drawing !== drawing) setShown(current);
  const { count, added } = current;
  const lastFrame = useRef<{ drawing: unknown; at: number } | null>(null);
  const onTheScreen = useDrawingShown();
  useEffect(() => {
    if (count >= steps || !onTheScreen) return;
    const frame = requestAnimationFrame((at) => {
      const last = lastFrame.current;
      lastFrame.current = { drawing, at };
      const took = last !== null && last.drawing === drawing ? at - last.at : 0;
      const fit = took > 0 ? Math.floor((added * FRAME_BUDGET_MS) / took) : 1;
      const beforeLast = Math.min(count + Math.max(1, Math.min(added + 1, fit)), steps - 1);
      const next = count < steps - 1 ? beforeLast : steps;
      setShown({ drawing, count: next, added: next - count });
    });
    return () => cancelAnimationFrame(frame);
  }, [drawing, count, added, steps, onTheScreen]);
  return Math.min(count, steps);
}

/** `items` cut into runs of `size`, in order. */
export function inRuns<Item>(items: readonly Item[], size: number): (readonly Item[])[] {
  const runs: Item[][] = [];
  for (let start = 0; start < items.length; start += size) runs.push(items.slice(start, start + size));
  return runs;
}
