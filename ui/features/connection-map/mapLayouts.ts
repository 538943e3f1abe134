import { tellWorkLeftItsWorker } from "../../frame/inFreshWorkerOrHere";
import type { Universe } from "../universe/model";
import type { MapLayoutMessage } from "./mapLayoutAnswers";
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
  /** Sent ahead: the worker lays it out in slices and stops it for any later message. */
  ahead: boolean;
  /** Asked for by the page meanwhile: a failure lays it out here rather than dropping it. */
  wanted: boolean;
  /** Stopped by a later job, and resolved null then: its answer does not count. */
  replaced: boolean;
}

/** A layout to lay out ahead, by its key and how to make its job. */
export interface LikelyLayout {
  key: string;
  job: () => MapLayoutJob;
}

let worker: Worker | null = null;
// Holders of the worker between jobs, the jobs it was sent and has not answered (in the order sent), and the
// layouts the page may ask next, laid out one by one while it has nothing else to do.
let keepers = 0;
let sent: Request[] = [];
let likely: { universe: Universe; layouts: LikelyLayout[] } | null = null;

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
 * Lays the map out in a worker unless that layout is kept or under way (one laid out ahead is then waited
 * for); resolves when it is kept, or to null when a later request took its place before it was done: the page
 * shows only what was asked last, so the job it replaces is stopped rather than left to hold the worker.
 */
export function layOutMap(universe: Universe, key: string, job: () => MapLayoutJob): Promise<MapLayout | null> {
  likely = null;
  const ready = keptMapLayout(universe, key);
  if (ready !== undefined) return Promise.resolve(ready);
  const already = kept(underWay, universe).get(key);
  if (already !== undefined) {
    const aheadUnderWay = sent.find((request) => request.universe === universe && request.key === key);
    if (aheadUnderWay !== undefined && !aheadUnderWay.wanted) {
      aheadUnderWay.wanted = true;
      hurry();
    }
    return already;
  }
  return send(universe, key, job(), false);
}

/**
 * Lays out, one after the other while the kept worker has nothing else to do, the layouts the page may ask for
 * next, in that order, replacing the list given before; any layout asked for stops them at once, so none ever
 * delays the one the writer chose. Nothing is laid out ahead without a kept worker.
 */
export function layOutMapAhead(universe: Universe, layouts: LikelyLayout[]): void {
  likely = { universe, layouts: [...layouts] };
  layOutNextAhead();
}

/**
 * Starts laying out ahead, at once, a layout the writer is about to ask for (the control that asks for it is being
 * pressed), in place of any other layout under way ahead; never while a layout the page asked for is under way.
 * The click that follows then waits for it rather than starting it.
 */
export function layOutMapSoon(universe: Universe, key: string, job: () => MapLayoutJob): void {
  if (keepers === 0 || typeof Worker === "undefined" || sent.some((request) => request.wanted)) return;
  if (keptMapLayout(universe, key) !== undefined || kept(underWay, universe).has(key)) return;
  void send(universe, key, job(), true);
}

/** Forgets the layouts given to lay out ahead that are not sent yet: they were likely next to a choice left. */
export function forgetMapLayoutsAhead(): void {
  likely = null;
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
    if (keepers > 0) return;
    likely = null;
    if (sent.every((request) => request.ahead && !request.wanted)) endWorker();
  };
}

function layOutNextAhead() {
  if (likely === null || keepers === 0 || sent.length > 0 || typeof Worker === "undefined") return;
  const { universe, layouts } = likely;
  for (let next = layouts.shift(); next !== undefined; next = layouts.shift()) {
    if (keptMapLayout(universe, next.key) !== undefined || kept(underWay, universe).has(next.key)) continue;
    void send(universe, next.key, next.job(), true);
    return;
  }
  likely = null;
}

function send(universe: Universe, key: string, job: MapLayoutJob, ahead: boolean): Promise<MapLayout | null> {
  let resolve!: (layout: MapLayout | null) => void;
  const layout = new Promise<MapLayout | null>((settle) => (resolve = settle));
  const pending = kept(underWay, universe);
  pending.set(key, layout);
  const request: Request = {
    universe,
    key,
    job,
    ahead,
    wanted: !ahead,
    replaced: false,
    resolve: (laidOut) => {
      if (pending.get(key) === layout) pending.delete(key);
      resolve(laidOut);
    },
  };
  // A job laid out at once cannot be stopped but by ending its worker.
  if (sent.some((earlier) => !earlier.ahead)) endWorker();
  const onWorker = layoutWorker();
  if (onWorker === null) {
    if (ahead) request.resolve(null);
    else keepLayout(request, null);
    return layout;
  }
  // Stopped by this message, they are done with now; the worker answers them null.
  for (const earlier of sent) {
    earlier.replaced = true;
    earlier.resolve(null);
  }
  sent.push(request);
  const message: MapLayoutMessage = ahead ? { ahead: job } : job;
  try {
    onWorker.postMessage(message);
  } catch {
    failed();
  }
  return layout;
}

function hurry() {
  const message: MapLayoutMessage = { hurry: true };
  try {
    worker?.postMessage(message);
  } catch {
    failed();
  }
}

function answered(layout: MapLayout | null) {
  const request = sent[0];
  if (request === undefined) return;
  // Null for a job not replaced: the worker could not lay it out.
  if (layout === null && !request.replaced) return failed();
  sent.shift();
  if (!request.replaced) keepLayout(request, layout!);
  if (sent.length > 0) return;
  if (keepers === 0) endWorker();
  else layOutNextAhead();
}

// The worker broke or cannot take the job: every job it had is laid out here if wanted, and it is ended.
function failed() {
  const lost = sent;
  sent = [];
  endWorker();
  for (const request of lost) giveUp(request);
}

function giveUp(request: Request) {
  if (request.wanted && !request.replaced) keepLayout(request, null);
  else request.resolve(null);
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
    return (worker = null);
  }
  const started = worker;
  started.onmessage = ({ data }: MessageEvent<MapLayout | null>) => worker === started && answered(data);
  started.onerror = (event) => {
    event.preventDefault();
    if (worker === started) failed();
  };
  started.onmessageerror = () => worker === started && failed();
  return started;
}

/** Ends the worker; the jobs it had resolve to null. */
function endWorker() {
  worker?.terminate();
  worker = null;
  const ended = sent;
  sent = [];
  for (const request of ended) request.resolve(null);
}
