// Benchmark of two motions in the real window, for builds side by side: scrolling the 50,000-word chapter with
// the mouse wheel (XTest wheel clicks over the text), and the narrow layout's drawer sliding out and back. Made to
// weigh WebKit's compositing: COMPOSITING=off starts the windows with it turned off
// (WEBKIT_DISABLE_COMPOSITING_MODE=1), COMPOSITING=both runs every build both ways.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/scroll_and_drawer.mjs <build folder> [<other build folder> ...]
//
// Per build and mode, over ROUNDS rounds (default 3) taking turns: for the scroll, the frames the page drew
// from the first wheel click to the last scroll it caused, their mean and longest interval and the distance
// scrolled; for the drawer, from the click on the rail button to the end of its slide, the frames and the
// longest interval. Prints medians over the rounds with the load average.

import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { benchmarkDocument } from "./bigDocuments.mjs";
import { runInTurns } from "./compositingModes.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";
import { clickAndWaitPainted, pastConsent, skipTour } from "./windowSteps.mjs";

const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const WHEEL_CLICKS = 40;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// Frame stamps from start() until stop(), which answers the frames and their intervals.
const FRAMES = `
  window.benchFrames = {
    stamps: [],
    running: false,
    start() {
      this.stamps = [performance.now()];
      this.running = true;
      const frame = (now) => {
        if (!this.running) return;
        this.stamps.push(now);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },
    stop(until) {
      this.running = false;
      const stamps = this.stamps.filter((stamp) => stamp <= until);
      const gaps = stamps.slice(1).map((stamp, index) => stamp - stamps[index]);
      return { frames: gaps.length, mean: gaps.reduce((sum, gap) => sum + gap, 0) / Math.max(1, gaps.length), longest: Math.max(0, ...gaps) };
    },
  };`;

const documentText = await benchmarkDocument();
const [long] = documentText.universe.chapters;

async function scrollTheChapter(browser, window) {
  await browser.execute(`${FRAMES}
    const scroller = document.querySelector(".chapter-editor-content");
    scroller.scrollTop = 0;
    window.benchScroll = { first: undefined, last: undefined, from: scroller.scrollTop };
    scroller.addEventListener("scroll", () => {
      benchScroll.first ??= performance.now();
      benchScroll.last = performance.now();
    });`);
  const box = await browser.execute(() => {
    const rect = document.querySelector(".chapter-editor-content").getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  });
  const origin = xdotool("getwindowgeometry", "--shell", window);
  const { X, Y } = Object.fromEntries(origin.split("\n").map((line) => line.split("=")));
  xdotool("mousemove", String(Number(X) + Math.round(box.x)), String(Number(Y) + Math.round(box.y)));
  await wait(300);
  await browser.execute(() => window.benchFrames.start());
  xdotool("click", "--repeat", String(WHEEL_CLICKS), "--delay", "25", "5");
  await wait(1000);
  return browser.execute(() => {
    const scroller = document.querySelector(".chapter-editor-content");
    const figures = window.benchFrames.stop(window.benchScroll.last);
    return { ...figures, distance: scroller.scrollTop - window.benchScroll.from, ms: window.benchScroll.last - window.benchScroll.first };
  });
}

async function slideTheDrawer(browser) {
  await browser.execute(`${FRAMES}
    window.benchSlide = { start: undefined, end: undefined };
    document.addEventListener("transitionend", (event) => {
      if (event.target.classList.contains("sidebar-drawer") && event.propertyName === "transform") benchSlide.end = performance.now();
    });`);
  await browser.execute(() => {
    window.benchFrames.start();
    window.benchSlide.start = performance.now();
    document.querySelector(".sidebar-rail .rail-button").click();
  });
  await browser.waitUntil(() => browser.execute(() => window.benchSlide.end !== undefined), { timeout: 10_000 });
  return browser.execute(() => ({ ...window.benchFrames.stop(window.benchSlide.end), ms: window.benchSlide.end - window.benchSlide.start }));
}

async function round(build) {
  const home = benchmarkHome();
  const path = join(home, "grande.fabulano");
  writeFileSync(path, documentText.text);
  const { browser, stop } = await startRealWindow(build, home, [path]);
  try {
    await pastConsent(browser, 120_000);
    await wait(1000);
    await skipTour(browser);
    await clickAndWaitPainted(browser, ".chapter-row-title", long.title, long.content.content.length);
    await skipTour(browser);
    await wait(500);
    const window = xdotool("getactivewindow");
    const scroll = await scrollTheChapter(browser, window);
    await browser.setWindowRect(0, 0, 800, 760);
    await browser.waitUntil(() => browser.execute(() => document.querySelector(".sidebar-rail .rail-button") !== null), { timeout: 10_000 });
    await wait(500);
    const drawer = await slideTheDrawer(browser);
    return { scroll, drawer };
  } finally {
    await stop();
  }
}

const runs = new Map();
const loads = [loadAverage()];
await runInTurns(ROUNDS, BUILDS, round, (key, run, index) => {
  runs.set(key, [...(runs.get(key) ?? []), run]);
  loads.push(loadAverage());
  console.log(`round ${index}, ${key}: ${JSON.stringify(run)}   (load ${loadAverage()})`);
});
const ms = (value) => `${value.toFixed(0)} ms`;
console.log("\n| build | wheel scroll of the 50k chapter: frames, mean / longest interval, distance | drawer slide: time, frames, longest interval |\n|---|---|---|");
for (const [key, all] of runs) {
  const of = (part, field) => median(all.map((run) => run[part][field]));
  console.log(
    `| ${key} | ${of("scroll", "frames")} frames in ${ms(of("scroll", "ms"))}, ${ms(of("scroll", "mean"))} / ${ms(of("scroll", "longest"))}, ${of("scroll", "distance").toFixed(0)} px ` +
      `| ${ms(of("drawer", "ms"))}, ${of("drawer", "frames")} frames, longest ${ms(of("drawer", "longest"))} |`,
  );
}
console.log(`medians of ${ROUNDS} rounds; load average ${loads.join(" → ")}`);
process.exit(0);
