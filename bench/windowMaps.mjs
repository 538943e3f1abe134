// When managed windows appear on and leave the X screen, seen by one xev watching the root window for the
// whole run: with a window manager, a dialog's frame is a child of the root, mapped when the dialog shows
// and unmapped when it goes. Times are epoch milliseconds of this process's clock (`epochNow`), taken as
// xev's line arrives.

import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export const epochNow = () => performance.timeOrigin + performance.now();

/** Starts the watch; `nextShown(after)` resolves to the first window mapped after `after`, `stop` ends it. */
export function watchWindowMaps() {
  const xev = spawn("xev", ["-root", "-event", "substructure"], { stdio: ["ignore", "pipe", "inherit"] });
  const events = [];
  const waiting = new Set();
  let kind = null;
  createInterface({ input: xev.stdout }).on("line", (line) => {
    const head = /^(MapNotify|UnmapNotify) event/.exec(line);
    if (head) {
      kind = { type: head[1], time: epochNow() };
      return;
    }
    // The event's second line names the window; popups and tooltips (override redirect) are left out.
    const window = kind && /window (0x[0-9a-f]+)/.exec(line.replace(/^\s*event 0x[0-9a-f]+,/, ""));
    if (window && !/override YES/.test(line)) {
      events.push({ ...kind, window: window[1] });
      for (const look of [...waiting]) look();
    }
    kind = null;
  });

  const find = (test) =>
    new Promise((resolve) => {
      const look = () => {
        const found = events.find(test);
        if (!found) return waiting.add(look);
        waiting.delete(look);
        resolve(found);
      };
      look();
    });

  /** The first window mapped after `after`, with `gone`: a promise of its unmapping's time. */
  const nextShown = async (after) => {
    const shown = await find((event) => event.type === "MapNotify" && event.time > after);
    const gone = find((event) => event.type === "UnmapNotify" && event.window === shown.window && event.time > shown.time);
    return { time: shown.time, gone: gone.then((event) => event.time) };
  };
  return { nextShown, stop: () => xev.kill() };
}
