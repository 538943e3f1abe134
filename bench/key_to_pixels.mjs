// Benchmark of a real key to the glyph's pixels on the X screen, for this application's builds side by side, for
// a bare contenteditable holding the same paragraph in each one's own window (the floor of its web view), and for
// the same bare page in WebKitGTK's MiniBrowser, its window sized so that its web view (below its toolbar) is as
// large as ours.
// The bare page's font asks for the application's, whose face is the application's own: MiniBrowser falls back to
// a system face.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/key_to_pixels.mjs <build folder> [<other build folder> ...]
//
// Each round (ROUNDS, default 3) starts every build and then MiniBrowser one after the other (so that the shared
// machine's load falls on all alike); COMPOSITING=off starts all of them with WebKit's compositing turned off
// (WEBKIT_DISABLE_COMPOSITING_MODE=1), COMPOSITING=both runs every build in both modes.
// presses "e" through XTest one key at a time and polls a strip of the screen around the caret until its pixels
// change (bench/screen_probe.c). The caret blink is off, so only the key changes the strip. Prints p50 and
// p95 per program and mode, each build's difference to its bare page, the load average and the runs.

import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { COMPOSITING_MODES, useCompositing, withMode } from "./compositingModes.mjs";
import { benchmarkHome, startWithGeneratedUniverse } from "./realWindow.mjs";
import { startProbe } from "./screenProbe.mjs";
import { pastConsent } from "./windowSteps.mjs";

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const KEYS = 20;
const TEXT = "A maré subiu devagar sobre as pedras do cais";
// Left of the caret a little, right of it far enough for every key of a round, around the line.
const STRIP = { left: 8, right: 240, above: 8, below: 8 };
const MARKER = `position:fixed;left:0;top:0;width:8px;height:8px;background:#f0f;z-index:2147483647;pointer-events:none`;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const wait = (ms) => new Promise((done) => setTimeout(done, ms));

// The caret blink would change the strip on its own: both programs (and the driver's children) read GTK's
// settings from this folder.
process.env.XDG_CONFIG_HOME = join(benchmarkHome(), "config");
mkdirSync(join(process.env.XDG_CONFIG_HOME, "gtk-3.0"), { recursive: true });
writeFileSync(join(process.env.XDG_CONFIG_HOME, "gtk-3.0", "settings.ini"), "[Settings]\ngtk-cursor-blink=false\n");

const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();

// Times KEYS presses with the caret at `caret` (viewport pixels) in the active window.
async function timeKeys(probe, caret) {
  // A loaded machine may paint the marker late.
  let [x, y] = [NaN, NaN];
  for (let tries = 0; Number.isNaN(x) && tries < 20; tries++) {
    await wait(500);
    const [origin] = await probe.ask("find", 1);
    [, x, y] = origin.split(" ").map(Number);
  }
  if (Number.isNaN(x)) throw new Error("the marker is not on screen");
  const region = [
    x + Math.round(caret.x) - STRIP.left,
    y + Math.round(caret.top) - STRIP.above,
    Math.min(STRIP.left + STRIP.right, Number(xdotool("getdisplaygeometry").split(" ")[0]) - x - Math.round(caret.x) + STRIP.left),
    Math.round(caret.bottom - caret.top) + STRIP.above + STRIP.below,
  ];
  const times = await probe.ask(`keys ${KEYS} ${region.join(" ")}`, KEYS);
  if (times.includes("timeout")) throw new Error(`a key changed no pixels in ${region.join(" ")}`);
  return times.map(Number);
}

// Puts the caret at the end of the paragraph and answers where it is (a collapsed range has no box of its own:
// the last character's box stands in).
const CARET_AT_END = (paragraph) => {
  const text = paragraph.lastChild;
  const range = document.createRange();
  range.setStart(text, text.length - 1);
  range.setEnd(text, text.length);
  const box = range.getBoundingClientRect();
  range.collapse(false);
  getSelection().removeAllRanges();
  getSelection().addRange(range);
  return { x: box.right, top: box.top, bottom: box.bottom };
};

// The paragraph in a contenteditable, the caret put at its end on load; the title tells where the caret is and
// how large the web view is, again at each resize.
const barePage = (font) => `<!doctype html><meta charset="utf-8"><body style="margin:40px">
<div id="marker" style="${MARKER}"></div>
<div contenteditable="true" style="font:${font}"><p id="text">${TEXT}</p></div>
<script>
  const caretAtEnd = ${CARET_AT_END};
  const tell = () => {
    document.querySelector("[contenteditable]").focus();
    document.title = "caret " + JSON.stringify({ ...caretAtEnd(document.getElementById("text")), view: [innerWidth, innerHeight] });
  };
  addEventListener("load", tell);
  addEventListener("resize", tell);
</script>`;
const caretOfTitle = (title) => JSON.parse(title.slice("caret ".length));

// This application: the universe cut to one chapter holding the paragraph, the caret at its end.
async function ourRun(probe, buildFolder) {
  const { browser, stop } = await startWithGeneratedUniverse(buildFolder, (universe) => ({
    ...universe,
    chapters: [{ ...universe.chapters[0], content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: TEXT }] }] } }],
  }));
  try {
    await pastConsent(browser, 30_000);
    await wait(500);
    await browser.execute(() => document.querySelector(".onboarding-skip")?.click());
    await browser.execute(() => document.querySelector(".chapter-row-title").click());
    await browser.waitUntil(() => browser.execute(() => document.querySelector(".chapter-pane .ProseMirror p") !== null), { timeout: 30_000 });
    await wait(500);
    await browser.execute(() => document.querySelector(".onboarding-skip")?.click());
    const window = xdotool("getactivewindow");
    xdotool("windowactivate", "--sync", window);
    const caret = await browser.execute(
      `const editor = document.querySelector(".chapter-pane .ProseMirror");
       editor.focus();
       const marker = document.createElement("div");
       marker.setAttribute("style", ${JSON.stringify(MARKER)});
       document.body.append(marker);
       const caretAtEnd = ${CARET_AT_END};
       return { ...caretAtEnd(editor.querySelector("p")), view: [innerWidth, innerHeight], font: ["fontStyle", "fontWeight", "fontSize", "fontFamily"].map((name) => getComputedStyle(editor.querySelector("p"))[name]).join(" ") };`,
    );
    const geometry = xdotool("getwindowgeometry", "--shell", window);
    const times = await timeKeys(probe, caret);
    // The floor in the same window: the bare page loaded in place of the application's. Its own script does not
    // run there, so the driver does what it would.
    await browser.url(`data:text/html;charset=utf-8,${encodeURIComponent(barePage(caret.font))}`);
    const bareCaret = await browser.execute(
      `const caretAtEnd = ${CARET_AT_END};
       document.querySelector("[contenteditable]").focus();
       return { ...caretAtEnd(document.getElementById("text")), view: [innerWidth, innerHeight] };`,
    );
    xdotool("windowactivate", "--sync", window);
    const floor = await timeKeys(probe, bareCaret);
    return { times, floor, font: caret.font, geometry, view: caret.view };
  } finally {
    await stop();
  }
}

// MiniBrowser on a page of its own: the paragraph in a contenteditable, the caret put at its end on load.
async function miniBrowserRun(probe, font, geometry, view) {
  const home = benchmarkHome();
  const page = join(home, "editable.html");
  writeFileSync(page, barePage(font));
  const browser = spawn(MINIBROWSER, [`file://${page}`], { env: { ...process.env, HOME: home }, stdio: "ignore" });
  try {
    let window;
    for (let tries = 0; !window && tries < 100; tries++) {
      await wait(200);
      try {
        window = xdotool("search", "--onlyvisible", "--pid", String(browser.pid)).split("\n")[0];
      } catch {
        // Not mapped yet: xdotool fails when it finds no window.
      }
    }
    const { WIDTH, HEIGHT } = Object.fromEntries(geometry.split("\n").map((line) => line.split("=")));
    const shownView = async (wanted) => {
      let title = "";
      for (let tries = 0; tries < 100; tries++) {
        await wait(100);
        title = xdotool("getwindowname", window);
        if (title.startsWith("caret ") && (wanted === undefined || caretOfTitle(title).view.join() === wanted.join())) break;
      }
      return caretOfTitle(title);
    };
    xdotool("windowsize", "--sync", window, WIDTH, HEIGHT);
    // The toolbar takes part of the window: it grows by what the view lacks. The window manager sometimes
    // lays a freshly mapped window out again after the first resize, so the size is set again until it holds.
    let caret = await shownView();
    for (let tries = 0; tries < 3 && caret.view.join() !== view.join(); tries++) {
      const [width, height] = [Number(WIDTH) + view[0] - caret.view[0], Number(HEIGHT) + view[1] - caret.view[1]];
      xdotool("windowsize", "--sync", window, String(width), String(height));
      caret = await shownView(view);
    }
    if (caret.view.join() !== view.join()) {
      console.log(`MiniBrowser's view stayed ${caret.view.join("×")}, not ${view.join("×")}: left out of this round`);
      return [];
    }
    xdotool("windowactivate", "--sync", window);
    return await timeKeys(probe, caret);
  } finally {
    browser.kill("SIGTERM");
  }
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

const probe = startProbe();
const figures = new Map();
const loads = [loadAverage()];
const add = (label, times) => figures.set(label, [...(figures.get(label) ?? []), ...times]);
try {
  for (let round = 0; round < ROUNDS; round++) {
    for (const mode of COMPOSITING_MODES) {
      useCompositing(mode);
      let shown;
      for (const build of BUILDS) {
        const run = await ourRun(probe, build);
        shown = run;
        add(withMode(`${build}`, mode), run.times);
        add(withMode(`bare page in the window of ${build}`, mode), run.floor);
        console.log(
          `round ${round + 1}, ${withMode(build, mode)}, view ${run.view.join("×")}: p50 ${quantile(run.times, 0.5).toFixed(1)} ms, ` +
            `bare page in its window p50 ${quantile(run.floor, 0.5).toFixed(1)} ms   (load ${loadAverage()})`,
        );
      }
      const bare = await miniBrowserRun(probe, shown.font, shown.geometry, shown.view);
      if (bare.length > 0) {
        add(withMode("MiniBrowser at the same view size", mode), bare);
        console.log(`round ${round + 1}, ${withMode("MiniBrowser", mode)}: p50 ${quantile(bare, 0.5).toFixed(1)} ms   (load ${loadAverage()})`);
      }
      loads.push(loadAverage());
    }
  }
} finally {
  probe.stop();
}
console.log("\n| key → glyph pixels | p50 | p95 |\n|---|---|---|");
for (const [label, times] of figures) {
  console.log(`| ${label} | ${quantile(times, 0.5).toFixed(1)} ms | ${quantile(times, 0.95).toFixed(1)} ms |`);
}
for (const mode of COMPOSITING_MODES) {
  for (const build of BUILDS) {
    const ours = figures.get(withMode(build, mode));
    const floor = figures.get(withMode(`bare page in the window of ${build}`, mode));
    console.log(`${withMode(build, mode)} minus its bare page, p50: ${(quantile(ours, 0.5) - quantile(floor, 0.5)).toFixed(1)} ms`);
  }
}
console.log(`${ROUNDS} rounds of ${KEYS} keys each; load ${loads.join(" → ")}`);
process.exit(0);
