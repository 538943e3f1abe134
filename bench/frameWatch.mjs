// The longest gap between two animation frames of the page, from watchFrames until longestFrame.

export const watchFrames = (browser) =>
  browser.execute(() => {
    const watch = { longest: 0, last: performance.now(), running: true };
    const frame = (now) => {
      watch.longest = Math.max(watch.longest, now - watch.last);
      watch.last = now;
      if (watch.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    globalThis.frameWatch = watch;
  });

export const longestFrame = (browser) =>
  browser.execute(() => {
    globalThis.frameWatch.running = false;
    return globalThis.frameWatch.longest;
  });
