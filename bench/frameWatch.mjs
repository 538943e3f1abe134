// The page's animation frames from watchFrames until longestFrame or watchedFrames: the longest gap between two,
// and for watchedFrames every frame's time with the moments the page was clicked, lost the window's focus and got
// it back. One probe per page: a new watch ends the one before.

export const watchFrames = (browser) =>
  browser.execute(() => {
    globalThis.frameWatch?.stop();
    const start = performance.now();
    const watch = { longest: 0, last: start, running: true, frames: [start], marks: {} };
    const frame = (now) => {
      watch.longest = Math.max(watch.longest, now - watch.last);
      watch.last = now;
      watch.frames.push(now);
      if (watch.running) requestAnimationFrame(frame);
    };
    // The first of each: the click that starts the work, the window going inactive and active again.
    const mark = (event) => {
      if (event.type === "click" || event.target === window) watch.marks[event.type] ??= performance.now();
    };
    const types = ["click", "blur", "focus"];
    for (const type of types) addEventListener(type, mark, true);
    watch.stop = () => {
      watch.running = false;
      for (const type of types) removeEventListener(type, mark, true);
    };
    requestAnimationFrame(frame);
    globalThis.frameWatch = watch;
  });

export const longestFrame = (browser) =>
  browser.execute(() => {
    globalThis.frameWatch.stop();
    return globalThis.frameWatch.longest;
  });

/**
 * Ends the watch. Resolves to its frames and marks (click, blur, focus; absent when they did not happen) in epoch
 * milliseconds, the clock of bench/windowMaps.mjs's `epochNow`.
 */
export const watchedFrames = (browser) =>
  browser.execute(() => {
    const watch = globalThis.frameWatch;
    watch.stop();
    const epoch = (time) => performance.timeOrigin + time;
    return {
      frames: watch.frames.map(epoch),
      marks: Object.fromEntries(Object.entries(watch.marks).map(([type, time]) => [type, epoch(time)])),
    };
  });

/**
 * The longest gap between two frames in each phase, the phases split at the ascending `boundaries`. A gap
 * belongs to the phase in which the frame that starts it falls, the phase whose work stopped the frames: the
 * click's gap ends only after the dialog is built, mapped and focused.
 */
export function longestGapsByPhase(frames, boundaries) {
  const longest = new Array(boundaries.length + 1).fill(0);
  for (let index = 1; index < frames.length; index++) {
    const phase = boundaries.filter((boundary) => boundary <= frames[index - 1]).length;
    longest[phase] = Math.max(longest[phase], frames[index] - frames[index - 1]);
  }
  return longest;
}
