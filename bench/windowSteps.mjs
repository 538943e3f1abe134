// Steps in the real window that the big-work benchmarks share: waits that end on the new drawing, and timed saves.

// Resolves, in the page, to the milliseconds from `start` (a page time) to the frame after `met()` held.
export const PAINTED = `
  const painted = (met) => new Promise((done) => {
    const frame = () => {
      if (!met()) return requestAnimationFrame(frame);
      requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
    };
    requestAnimationFrame(frame);
  });`;

// Clicks the first element of `selector` whose text reads `text`.
async function clickRowReading(browser, selector, text) {
  const index = await browser.execute(
    (selector, text) => [...document.querySelectorAll(selector)].findIndex((row) => row.textContent.trim() === text),
    selector,
    text,
  );
  if (index < 0) throw new Error(`no ${selector} reads ${text}`);
  await browser.execute((selector, index) => document.querySelectorAll(selector)[index].click(), selector, index);
}

export async function clickAndWaitPainted(browser, selector, text, blocks) {
  await browser.execute(
    `${PAINTED}
    window.benchTiming = { start: undefined, end: undefined };
    window.addEventListener("click", () => (window.benchTiming.start = performance.now()), { capture: true, once: true });
    painted(() => {
      const editor = document.querySelector(".chapter-pane .ProseMirror");
      return window.benchTiming.start !== undefined && editor !== null && editor.childElementCount === ${blocks};
    }).then((end) => (window.benchTiming.end = end));`,
  );
  await clickRowReading(browser, selector, text);
  try {
    await browser.waitUntil(() => browser.execute(() => window.benchTiming.end !== undefined), { timeout: 60_000, interval: 20 });
  } catch (error) {
    const seen = await browser.execute(() => ({
      clicked: window.benchTiming.start !== undefined,
      blocks: document.querySelector(".chapter-pane .ProseMirror")?.childElementCount,
    }));
    throw new Error(`${text} never painted ${blocks} blocks: ${JSON.stringify(seen)}`);
  }
  return browser.execute(() => window.benchTiming.end - window.benchTiming.start);
}

/**
 * Clicks the row of `selector` that reads `text`, a chapter of `blocks` top-level blocks, and times from the click:
 * `firstScreen`, to the end of the first frame drawn with all its blocks in an editable text (the web view may
 * leave blocks out of view to be laid out later); `laidOut`, to the end of the first frame in which none is left
 * so; `longestGap`, the longest time between two frames from the first screen's until then.
 */
export async function openAndWaitLaidOut(browser, selector, text, blocks) {
  await browser.execute(
    `window.benchOpen = { start: undefined, firstScreen: undefined, laidOut: undefined, frames: [], firstFrame: undefined };
    window.addEventListener("click", () => (window.benchOpen.start = performance.now()), { capture: true, once: true });
    // From the end, where the blocks still waiting are.
    const waiting = (editor) => [...editor.children].reverse().some((block) => getComputedStyle(block).contentVisibility === "auto");
    const frame = (now) => {
      const open = window.benchOpen;
      if (open.start !== undefined) open.frames.push(now);
      const editor = document.querySelector(".chapter-pane .ProseMirror");
      const shown = open.start !== undefined && editor !== null && editor.childElementCount === ${blocks} && editor.isContentEditable;
      if (shown && open.firstFrame === undefined) {
        open.firstFrame = open.frames.length - 1;
        setTimeout(() => (open.firstScreen = performance.now()), 0);
      }
      if (shown && !waiting(editor)) return setTimeout(() => (open.laidOut = performance.now()), 0);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);`,
  );
  await clickRowReading(browser, selector, text);
  await browser.waitUntil(() => browser.execute(() => window.benchOpen.laidOut !== undefined), { timeout: 60_000, interval: 20 });
  return browser.execute(() => {
    const { start, firstScreen, laidOut, frames, firstFrame } = window.benchOpen;
    const stamps = frames.slice(firstFrame);
    const longestGap = Math.max(0, ...stamps.slice(1).map((stamp, index) => stamp - stamps[index]));
    return { firstScreen: firstScreen - start, laidOut: laidOut - start, longestGap };
  });
}

// A fresh home's window past its consent screen, once the world's chapters are listed.
export async function pastConsent(browser, timeout) {
  await browser.waitUntil(
    () => browser.execute(() => document.querySelector(".consent-actions .form-button-primary, .chapter-row-title") !== null),
    { timeout },
  );
  await browser.execute(() => document.querySelector(".consent-actions .form-button-primary")?.click());
  await browser.waitUntil(() => browser.execute(() => document.querySelector(".chapter-row-title") !== null), { timeout });
}

// The tour can come back over the chapter (it answers the first chapter opened): it would take the keys.
export async function skipTour(browser) {
  await browser.execute(() => document.querySelector(".onboarding-skip")?.click());
}

// The caret at the end of the paragraph in the middle of the chapter shown, the tour out of the way.
export async function caretMidChapter(browser) {
  await skipTour(browser);
  await browser.execute(() => {
    const editor = document.querySelector(".chapter-pane .ProseMirror");
    const paragraphs = editor.querySelectorAll("p");
    const paragraph = paragraphs[Math.floor(paragraphs.length / 2)];
    paragraph.scrollIntoView({ block: "center" });
    const range = document.createRange();
    range.selectNodeContents(paragraph);
    range.collapse(false);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    // As a click would: the caret where it was put, the view where it was scrolled. A plain focus() scrolled the
    // view to the text's top, and the first key then scrolled the whole chapter back to the caret.
    editor.focus({ preventScroll: true });
  });
}

// Each of `keys` typed characters (a space now and then), typed at about a person's pace, from its keydown to the
// end of the first frame that shows it: the first animation frame after the key's text went in (its input event),
// and the rendering of that frame (style, layout, paint), which runs before the task queued from its callback. The
// frame after that one shows nothing new of the key. Where the caret stands, with the tour out of the way.
export async function keysToNextFrame(browser, keys) {
  await new Promise((wait) => setTimeout(wait, 500));
  await browser.execute(
    `window.benchKeys = [];
    // The watches of an earlier call in this page would count each key twice.
    window.removeEventListener("keydown", window.benchKeyWatch, { capture: true });
    window.removeEventListener("input", window.benchInputWatch, { capture: true });
    let typing = [];
    window.benchKeyWatch = (event) => typing.push(event.timeStamp);
    window.benchInputWatch = () => {
      const started = typing;
      typing = [];
      requestAnimationFrame(() => setTimeout(() => {
        const end = performance.now();
        for (const start of started) window.benchKeys.push(end - start);
      }, 0));
    };
    window.addEventListener("keydown", window.benchKeyWatch, { capture: true });
    window.addEventListener("input", window.benchInputWatch, { capture: true });`,
  );
  for (let key = 0; key < keys; key++) {
    await browser.keys(key % 6 === 5 ? " " : "e");
    await new Promise((wait) => setTimeout(wait, 120));
  }
  await browser.waitUntil(() => browser.execute((count) => window.benchKeys.length >= count, keys), { timeout: 30_000 });
  return browser.execute(() => window.benchKeys);
}

// The longest gap between two animation frames from window.benchGaps.start() to its stop().
export const FRAME_GAPS = `
  window.benchGaps = {
    longest: 0,
    running: false,
    start() {
      this.longest = 0;
      this.running = true;
      let last = performance.now();
      const frame = (now) => {
        this.longest = Math.max(this.longest, now - last);
        last = now;
        if (this.running) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },
    stop() {
      this.running = false;
      return this.longest;
    },
  };`;

// Ctrl+S to the unsaved mark gone (`ms`: to the frame after the first one without it), with the longest frame gap
// meanwhile; `shownMs`: to the end of the rendering of the first frame without the mark, which runs before the
// task queued from that frame's callback.
export async function timedSave(browser) {
  await browser.execute(
    `${PAINTED}${FRAME_GAPS}
    window.benchTiming = { start: undefined, end: undefined, shown: undefined, gap: undefined };
    const saved = () => window.benchTiming.start !== undefined && document.querySelector(".dirty-dot") === null;
    const watchShown = () => requestAnimationFrame(() => {
      if (!saved()) return watchShown();
      setTimeout(() => (window.benchTiming.shown = performance.now()), 0);
    });
    window.addEventListener("keydown", () => {
      if (window.benchTiming.start !== undefined) return;
      window.benchTiming.start = performance.now();
      window.benchGaps.start();
      watchShown();
    }, { capture: true });
    painted(saved).then((end) => Object.assign(window.benchTiming, { end, gap: window.benchGaps.stop() }));`,
  );
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => browser.execute(() => window.benchTiming.end !== undefined), { timeout: 120_000, interval: 20 });
  return browser.execute(() => {
    const { start, end, shown, gap } = window.benchTiming;
    return { ms: end - start, shownMs: shown - start, gap };
  });
}

export async function savesAfterOneWordEdits(browser, rounds) {
  const saves = [];
  for (let round = 0; round < rounds; round++) {
    await skipTour(browser);
    await browser.keys([" ", "p", "a", "l", "a", "v", "r", "a"]);
    await (await browser.$(".dirty-dot")).waitForDisplayed({ timeout: 10_000 });
    saves.push(await timedSave(browser));
  }
  return saves;
}

