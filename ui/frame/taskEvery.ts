import { nextTask } from "./nextTask";

/**
 * For long work done in steps: the function returned, awaited before each step, gives the page a task once
 * `stepMs` have passed since the last, so that it draws and takes keys between steps without each step paying
 * for a task of its own (on a loaded machine a task can cost far more than a short step).
 */
export function taskEvery(stepMs: number): () => Promise<void> {
  let stepStart = performance.now();
  return async () => {
    if (performance.now() - stepStart < stepMs) return;
    await nextTask();
    stepStart = performance.now();
  };
}
