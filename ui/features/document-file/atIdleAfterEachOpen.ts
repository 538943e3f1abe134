import { whenIdle } from "../../frame/whenIdle";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";

/**
 * Runs `work` once the page is idle after each document opens or is created; a run not started yet is called off
 * when another document replaces that one. `leave` runs as each document is replaced or closed, and when this is
 * stopped. Returns the function that stops it.
 */
export function atIdleAfterEachOpen(work: (universe: Universe) => void, leave: () => void = () => {}): () => void {
  let generation = universeStore.getState().documentGeneration;
  let cancel = () => {};
  const unsubscribe = universeStore.subscribe(({ documentGeneration, universe }) => {
    if (documentGeneration === generation) return;
    generation = documentGeneration;
    cancel();
    leave();
    cancel = universe === null ? () => {} : whenIdle(() => work(universe));
  });
  return () => {
    cancel();
    unsubscribe();
    leave();
  };
}
