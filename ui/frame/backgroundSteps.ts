// Work done in steps ahead of need, such as laying out the rest of a long chapter, gives way while the writer
// waits on work that shares its frames, such as a history being read: each of its steps would hold that wait
// back by a step and a frame.
let holds = 0;

/** Holds background steps back until the function returned is called; calling it again does nothing. */
export function holdBackgroundSteps(): () => void {
  holds++;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holds--;
  };
}

/** Whether a background step due now waits for a later frame. */
export const backgroundStepsHeld = (): boolean => holds > 0;
