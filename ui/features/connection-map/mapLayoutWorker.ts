/// <reference lib="webworker" />
// Runs the map's force layouts beside the page, so that hundreds of ticks over thousands of links never hold it.
import { runMapLayoutJob, type MapLayoutJob } from "./mapLayoutJob";

self.onmessage = ({ data: job }: MessageEvent<MapLayoutJob>) => {
  self.postMessage(runMapLayoutJob(job));
};
