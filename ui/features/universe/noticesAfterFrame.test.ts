import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore } from "zustand/vanilla";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { withNoticesAfterFrame } from "./noticesAfterFrame";
import { createUniverseStore } from "./store";
import { testChapter, testUniverse } from "./testUniverse";

interface Count {
  count: number;
}

function countingStore() {
  const store = withNoticesAfterFrame(createStore<Count>()(() => ({ count: 0 })));
  const heard: [number, number][] = [];
  store.subscribe((state, previous) => heard.push([state.count, previous.count]));
  const add = () => store.setState((state) => ({ count: state.count + 1 }));
  return { store, heard, add };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("a change seen after the frame", () => {
  it("is in the state at once, and its listeners hear of it, and of the others held with it, once the frame is drawn", () => {
    const { store, heard, add } = countingStore();
    store.changeSeenAfterFrame(add);
    store.changeSeenAfterFrame(add);
    expect(store.getState().count).toBe(2);
    expect(heard).toEqual([]);
    vi.advanceTimersToNextFrame();
    // The frame's callbacks run before it is drawn: the views are not drawn again in it.
    expect(heard).toEqual([]);
    // The task queued from the frame's callback, which runs once it is drawn.
    vi.advanceTimersByTime(1);
    expect(heard).toEqual([[2, 0]]);
    vi.runAllTimers();
    expect(heard).toEqual([[2, 0]]);
  });

  it("is told first, together with another change made before the frame", () => {
    const { store, heard, add } = countingStore();
    store.changeSeenAfterFrame(add);
    add();
    expect(heard).toEqual([[2, 0]]);
    vi.runAllTimers();
    expect(heard).toEqual([[2, 0]]);
    add();
    expect(heard).toEqual([
      [2, 0],
      [3, 2],
    ]);
  });

  it("is told without a frame in a window that draws none", () => {
    vi.stubGlobal("requestAnimationFrame", () => 0);
    const { store, heard, add } = countingStore();
    store.changeSeenAfterFrame(add);
    vi.advanceTimersByTime(99);
    expect(heard).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(heard).toEqual([[1, 0]]);
  });

  it("holds nothing after a change that failed", () => {
    const { store, heard, add } = countingStore();
    expect(() =>
      store.changeSeenAfterFrame(() => {
        throw new Error("no change");
      }),
    ).toThrow("no change");
    add();
    expect(heard).toEqual([[1, 0]]);
  });

  it("leaves a chapter's new text in the open universe, unsaved, for a save made before the frame", () => {
    const store = createUniverseStore();
    const chapter = testChapter("c1");
    store.getState().setUniverse(testUniverse({ chapters: [chapter] }), "/mundo.fabulano");
    const listener = vi.fn();
    store.subscribe(listener);
    const typed = doc(paragraph(text("Era uma vez")));
    store.changeSeenAfterFrame(() => store.getState().updateChapter("c1", { content: typed }));
    expect(store.getState().universe?.chapters[0]?.content).toBe(typed);
    expect(store.getState().isDirty).toBe(true);
    expect(listener).not.toHaveBeenCalled();
    vi.runAllTimers();
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
