import { tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import type { Universe } from "../universe/model";
import { runMapLayoutJob, type MapLayout, type MapLayoutJob } from "./mapLayoutJob";
import type { MapMode } from "./mapSpace";

const LAID_OUT_ON_THE_PAGE = "Mapa disposto na página, sem worker: a página pode parar enquanto isso.";

// The layouts of each universe (an edit makes a new universe object), by what decides them. A layout starts
// from random positions, so keeping it also keeps the map as it was when the writer switches back.
const done = new WeakMap<Universe, Map<string, MapLayout>>();
const underWay = new WeakMap<Universe, Map<string, Promise<MapLayout | null>>>();

interface Request {
  universe: Universe;
  key: string;
  job: MapLayoutJob;
  resolve: (layout: MapLayout | null) => void;
}

let worker: Worker | null = null;
// Holders of the worker between jobs, and the job it is doing.
let keepers = 0;
let running: Request | null = null;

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
 * when a later request took its place before it was done: the page shows only what was asked last, so the
 * job it replaces is stopped rather than left to hold the worker.
 */
export function layOutMap(universe: Universe, key: string, job: () => MapLayoutJob): Promise<MapLayout | null> {
  const ready = keptMapLayout(universe, key);
  if (ready !== undefined) return Promise.resolve(ready);
  const pending = kept(underWay, universe);
  const already = pending.get(key);
  if (already !== undefined) return already;
  let resolve!: (layout: MapLayout | null) => void;
  const layout = new Promise<MapLayout | null>((settle) => (resolve = settle));
  pending.set(key, layout);
  const finish = (laidOut: MapLayout | null) => {
    pending.delete(key);
    resolve(laidOut);
  };
  start({ universe, key, job: job(), resolve: finish });
  return layout;
}

/**
 * Keeps the layout worker from one job to the next until the returned function is called (the map page holds
 * it while shown): each switch then skips a worker's start and runs code the earlier jobs have compiled.
 */
export function keepMapLayoutWorker(): () => void {
  keepers++;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    keepers--;
    if (keepers === 0 && running === null) endWorker();
  };
}

function start(request: Request) {
  if (running !== null) {
    const superseded = running;
    running = null;
    endWorker();
    superseded.resolve(null);
  }
  const onWorker = layoutWorker();
  if (onWorker === null) return keepLayout(request, null);
  running = request;
  const answer = (layout: MapLayout | null) => {
    if (running !== request) return;
    running = null;
    if (layout === null || keepers === 0) endWorker();
    keepLayout(request, layout);
  };
  onWorker.onmessage = ({ data }: MessageEvent<MapLayout | null>) => answer(data);
  onWorker.onerror = (event) => {
    event.preventDefault();
    answer(null);
  };
  onWorker.onmessageerror = () => answer(null);
  try {
    onWorker.postMessage(request.job);
  } catch {
    answer(null);
  }
}

/** Keeps the worker's layout, or when it gave none lays the job out here. */
function keepLayout({ universe, key, job, resolve }: Request, layout: MapLayout | null) {
  let laidOut = layout;
  if (laidOut === null) {
    tellWorkLeftItsWorker(LAID_OUT_ON_THE_PAGE);
    laidOut = runMapLayoutJob(job);
  }
  kept(done, universe).set(key, laidOut);
  resolve(laidOut);
}

/** The kept worker, started if there is none; null where no worker can start. */
function layoutWorker(): Worker | null {
  if (worker !== null || typeof Worker === "undefined") return worker;
  try {
    worker = new Worker(new URL("./mapLayoutWorker.ts", import.meta.url), { type: "module" });
  } catch {
    worker = null;
  }
  return worker;
}

function endWorker() {
  worker?.terminate();
  worker = null;
}
