/// <reference lib="webworker" />
// Runs the map's force layouts beside the page, so that hundreds of ticks over thousands of links never hold it.
import { mapLayoutAnswers, type MapLayoutMessage } from "./mapLayoutAnswers";

const answer = mapLayoutAnswers(
  (layout) => self.postMessage(layout),
  (then) => setTimeout(then, 0),
);
self.onmessage = ({ data }: MessageEvent<MapLayoutMessage>) => answer(data);
