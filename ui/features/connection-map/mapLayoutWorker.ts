/// <reference lib="webworker" />
// Runs the map's force layouts beside the page, so that hundreds of ticks over thousands of links never hold it.
import { mapLayoutAnswers, type MapLayoutMessage } from "./mapLayoutAnswers";

// The turn between two slices: a message to itself, queued behind whatever the page sent meanwhile.
const turns = new MessageChannel();
let next: (() => void) | null = null;
turns.port1.onmessage = () => {
  const then = next;
  next = null;
  then?.();
};

const answer = mapLayoutAnswers(
  (layout) => self.postMessage(layout),
  (then) => {
    next = then;
    turns.port2.postMessage(null);
  },
);
self.onmessage = ({ data }: MessageEvent<MapLayoutMessage>) => answer(data);
