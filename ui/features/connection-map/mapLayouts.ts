import { inFreshWorkerOrHere, tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import type { Universe } from "../universe/model";
import { runMapLayoutJob, type MapLayout, type MapLayoutJob } from "./mapLayoutJob";
import type { MapMode } from "./mapSpace";

const MAX_RUNNING = 2;
const LAID_OUT_ON_THE_PAGE = "Mapa disposto na página, sem worker: a página pode parar enquanto isso.";

// The layouts of each universe (an edit makes a new universe object), by what decides them. A layout starts
// from random positions, so keeping it also keeps the map as it was when the writer switches back.
const done = new WeakMap<Universe, Map<string, MapLayout>>();
const underWay = new WeakMap<Universe, Map<string, Promise<MapLayout | null>>>();

interface Waiting {
  universe: Universe;
  key: string;
  job: MapLayoutJob;
  resolve: (layout: MapLayout | null) => void;
}

let running = 0;
let waiting: Waiting | null = null;

const kept = <Value>(maps: WeakMap<Universe, Map<string, Value>>, universe: Universe) => {
  let byKey = maps.get(universe);
  if (byKey === undefined) maps.set(universe, (byKey = new Map()));
  return byKey;
};

export interface MapLayoutChoice {
  mode: MapMode;
  focusId: string | undefined;
  depth: number;
  coMentions: boolean;
  hidden: ReadonlySet<string>;
}

/** What names a layout of one universe: everything its graph and forces depend on in that mode. */
export function mapLayoutKey({ mode, focusId, depth, coMentions, hidden }: MapLayoutChoice): string {
  const hiddenKey = JSON.stringify([...hidden].sort());
  if (mode === "chapters") return `chapters ${hiddenKey}`;
  return `${mode} ${mode === "focus" ? `${JSON.stringify(focusId)} ${depth}` : "-"} ${coMentions} ${hiddenKey}`;
}

/** The layout kept for the universe under `key`, if any. */
export function keptMapLayout(universe: Universe, key: string): MapLayout | undefined {
  return done.get(universe)?.get(key);
}

/**
 * The layout `key` names for the universe when it is ready. Where the page cannot start workers at all it is
 * laid out right here, as the page always did.
 */
export function laidOutMap(universe: Universe, key: string, job: () => MapLayoutJob): MapLayout | undefined {
  const layout = keptMapLayout(universe, key);
  if (layout !== undefined || typeof Worker !== "undefined") return layout;
  tellWorkLeftItsWorker(LAID_OUT_ON_THE_PAGE);
  const laidOut = runMapLayoutJob(job());
  kept(done, universe).set(key, laidOut);
  return laidOut;
}

/**
 * Lays the map out in a worker unless that layout is kept or under way; resolves when it is kept, or to null
 * when a later request took its place before it started. A few run at once; of the requests that find them
 * all busy only the latest waits, since the page shows only what was asked last.
 */
export function layOutMap(universe: Universe, key: string, job: () => MapLayoutJob): Promise<MapLayout | null> {
  const ready = keptMapLayout(universe, key);
  if (ready !== undefined) return Promise.resolve(ready);
  const pending = kept(underWay, universe);
  const already = pending.get(key);
  if (already !== undefined) return already;
  const layout = new Promise<MapLayout | null>((resolve) => {
    const finish = (laidOut: MapLayout | null) => {
      pending.delete(key);
      resolve(laidOut);
    };
    const request = { universe, key, job: job(), resolve: finish };
    if (running < MAX_RUNNING) start(request);
    else {
      waiting?.resolve(null);
      waiting = request;
    }
  });
  pending.set(key, layout);
  return layout;
}

function start({ universe, key, job, resolve }: Waiting) {
  running++;
  void inFreshWorkerOrHere<MapLayout>(
    () => new Worker(new URL("./mapLayoutWorker.ts", import.meta.url), { type: "module" }),
    job,
    () => runMapLayoutJob(job),
    LAID_OUT_ON_THE_PAGE,
  ).then((layout) => {
    kept(done, universe).set(key, layout);
    resolve(layout);
    running--;
    const next = waiting;
    waiting = null;
    if (next !== null) start(next);
  });
}
