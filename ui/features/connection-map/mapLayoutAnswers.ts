import { mapLayoutInSlices, runMapLayoutJob, type MapLayout, type MapLayoutJob } from "./mapLayoutJob";
import type { InSlices } from "./inSlices";

/** A layout the page may ask for next, sent to be laid out while the worker has nothing else to do. */
export interface AheadJob {
  ahead: MapLayoutJob;
}

export type MapLayoutMessage = MapLayoutJob | AheadJob;

/**
 * The layout worker's side: every message is answered once, in the order sent. A job is laid out at once. A job
 * sent ahead is laid out a slice at a time, with a turn of the worker's event loop between slices, so that a
 * message sent after it is taken within a slice: it then stops, answered null, and that message goes first.
 */
export function mapLayoutAnswers(answer: (layout: MapLayout | null) => void, nextTurn: (then: () => void) => void) {
  let aheadUnderWay: InSlices<MapLayout> | null = null;
  const goOn = (work: InSlices<MapLayout>) => {
    if (work !== aheadUnderWay) return;
    const slice = work.next();
    if (!slice.done) return nextTurn(() => goOn(work));
    aheadUnderWay = null;
    answer(slice.value);
  };
  return (message: MapLayoutMessage) => {
    if (aheadUnderWay !== null) {
      aheadUnderWay = null;
      answer(null);
    }
    if (!("ahead" in message)) return answer(runMapLayoutJob(message));
    aheadUnderWay = mapLayoutInSlices(message.ahead);
    goOn(aheadUnderWay);
  };
}
