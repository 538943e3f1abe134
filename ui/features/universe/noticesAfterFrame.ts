import type { StoreApi } from "zustand/vanilla";

type Listener<State> = (state: State, previous: State) => void;

// A window that is not shown draws no frames: a held change is told by then at the latest.
const LATEST_NOTICE_MS = 100;

/** A store whose listeners may hear of a change only once the frame after it is drawn. */
export interface StoreWithNoticesAfterFrame<State> extends StoreApi<State> {
  /**
   * Makes the store's changes of `change` at once, for every reader of the state, and tells the listeners (the
   * views above all) of them only once the next frame is drawn: a key typed in a text shows before the views
   * that follow the text are drawn again.
   */
  changeSeenAfterFrame(change: () => void): void;
}

/**
 * `store` with changes whose listeners hear of them after the next frame. Changes held so are told together; any
 * other change tells them first, together with itself, so that no listener hears of changes out of order.
 */
export function withNoticesAfterFrame<State>(store: StoreApi<State>): StoreWithNoticesAfterFrame<State> {
  const listeners = new Set<Listener<State>>();
  let holding = false;
  // The state before the first change held, while any is.
  let heldSince: { previous: State } | null = null;

  const tell = (state: State, previous: State) => {
    for (const listener of listeners) listener(state, previous);
  };
  const tellHeld = () => {
    if (heldSince === null) return;
    const { previous } = heldSince;
    heldSince = null;
    tell(store.getState(), previous);
  };
  const tellAfterFrame = () => {
    const latest = setTimeout(tellHeld, LATEST_NOTICE_MS);
    // A task queued from a frame's callback runs once that frame is drawn.
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(latest);
        tellHeld();
      }, 0),
    );
  };

  store.subscribe((state, previous) => {
    if (holding) {
      if (heldSince === null) {
        heldSince = { previous };
        tellAfterFrame();
      }
      return;
    }
    const since = heldSince?.previous ?? previous;
    heldSince = null;
    tell(state, since);
  });

  return {
    ...store,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    changeSeenAfterFrame(change) {
      const outer = holding;
      holding = true;
      try {
        change();
      } finally {
        holding = outer;
      }
    },
  };
}
