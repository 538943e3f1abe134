import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useStepsShown } from "./useStepsShown";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const STEPS = 10;

/** The steps shown at first and after each animation frame, the frames coming `interval` ms apart. */
function shownFrameByFrame(interval: number): number[] {
  const due = new Map<number, FrameRequestCallback>();
  let ids = 0;
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => {
    due.set(++ids, callback);
    return ids;
  });
  vi.stubGlobal("cancelAnimationFrame", (id: number) => due.delete(id));
  const drawing = {};
  const { result } = renderHook(() => useStepsShown(drawing, STEPS));
  const shown = [result.current];
  for (let time = interval; shown.at(-1)! < STEPS && shown.length <= STEPS; time += interval) {
    const callbacks = [...due.values()];
    due.clear();
    act(() => callbacks.forEach((callback) => callback(time)));
    shown.push(result.current);
  }
  return shown;
}

describe("useStepsShown", () => {
  it.each([
    // Frames as short as the display allows leave room: the steps grow, the drawing is whole in a few frames.
    ["quick frames", 16.7, (shown: number[]) => expect(shown.length).toBeLessThanOrEqual(6)],
    // Frames longer than the budget: one step a frame, never more.
    ["slow frames", 60, (shown: number[]) => expect(shown).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])],
  ])("with %s shows every step, the last in a frame of its own", (_name, interval, expectFrames) => {
    const shown = shownFrameByFrame(interval);
    expect(shown.slice(-2)).toEqual([STEPS - 1, STEPS]);
    expect(shown).toEqual([...shown].sort((a, b) => a - b));
    expectFrames(shown);
  });
});
