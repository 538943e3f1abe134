import { mapLayoutInSlices, runMapLayoutJob, type MapLayout, type MapLayoutJob } from "./mapLayoutJob";
import type { InSlices } from "./inSlices";

// How long a job laid out ahead holds the worker before it lets a message in.
const AHEAD_TURN_MS = 20;

/** A layout the page may ask for next, sent to be laid out while the worker has nothing else to do. */
export interface AheadJob {
  ahead: MapLayoutJob;
}

/** The page now wants the layout under way ahead: its rest is laid out at once. Not answered. */
export interface Hurry {
  hurry: true;
}

export type MapLayoutMessage = MapLayoutJob | AheadJob | Hurry;

/**
 * The layout worker's side: every job is answered once, in the order sent. A job is laid out at once. A job sent
 * ahead is laid out in turns of a few milliseconds, between which the worker takes its messages: a job sent
 * after it stops it, answered null, and goes first; a hurry lays out its rest at once.
 */
export function mapLayoutAnswers(
  answer: (layout: MapLayout | null) => void,
  nextTurn: (then: () => void) => void,
  now: () => number = () => performance.now(),
) {
  let aheadUnderWay: InSlices<MapLayout> | null = null;
  const goOn = (work: InSlices<MapLayout>, until: number) => {
    if (work !== aheadUnderWay) return;
    for (let slice = work.next(); ; slice = work.next()) {
      if (slice.done) {
        aheadUnderWay = null;
        return answer(slice.value);
      }
      if (now() >= until) return nextTurn(() => goOn(work, now() + AHEAD_TURN_MS));
    }
  };
  return (message: MapLayoutMessage) => {
    if ("hurry" in message) return aheadUnderWay && goOn(aheadUnderWay, Infinity);
    if (aheadUnderWay !== null) {
      aheadUnderWay = null;
      answer(null);
    }
    if (!("ahead" in message)) return answer(runMapLayoutJob(message));
    aheadUnderWay = mapLayoutInSlices(message.ahead);
    goOn(aheadUnderWay, now() + AHEAD_TURN_MS);
  };
}
