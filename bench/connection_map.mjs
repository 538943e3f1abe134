// Benchmark of the connection map in the real window, on a world web of 800 entries and about 3,000 edges
// (bench/ui/generateConnectionWeb.ts):
//   the world layout of the whole web (relation and co-mention links, 320 ticks): target 300 ms;
//   renderConnectionMapPng of that world, from the universe to the PNG bytes: target 500 ms;
//   dragging a node of the world mode with all 800 nodes and the co-mention layer on: each pointer move until
//   the moved node is committed and laid out again: target 16 ms;
//   switches of the map page (to World and back, the mentions layer on and off, a category hidden and shown, another
//   one hidden by a click held down 100 ms, Chapters and back): from the click until the new drawing is on the screen, with the longest gap between
//   animation frames meanwhile: targets a window never held more than 50 ms, a switch back within 100 ms.
//   A switch that sends a layout to the layout worker is split: click → job posted (and the post's own time),
//   posted → answer taken on the page (the job's copy into the worker, the layout, the answer's copy back),
//   → the page had the layout, → the drawing whole on the screen, with the frames drawn meanwhile. What the two
//   copies cost alone is timed on the page, as a structured clone of the world's job and of its answer.
//
//   cmake --build build && dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
//     sh tests/e2e/with-window-manager.sh node bench/connection_map.mjs <build folder> [<other build folder>]
//
// The builds take turns round by round, each in a window of its own started afresh, which one goes first
// alternating, so that the load of a shared machine falls on both alike. Prints per build the median and range over the rounds
// (ROUNDS, default 3), with the load average.

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { bundleForPage } from "../tests/e2e/mapPicture.mjs";
import { benchmarkHome, clickWhenClickable, startRealWindow } from "./realWindow.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 3);
const BUILDS = process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"];
const MOVES = 60;
// Frames a drawing must stay as it is to count as whole.
const STILL_FRAMES = 3;
const SWITCHES = [
  ["to World", ".map-mode:nth-child(2)"],
  ["to Focus", ".map-mode:nth-child(1)"],
  ["back to World", ".map-mode:nth-child(2)"],
  ["mentions layer on", ".map-chip.wide"],
  ["mentions layer off (back)", ".map-chip.wide"],
  ["a category hidden", ".map-cat"],
  ["the category shown (back)", ".map-cat"],
  // A writer's click holds the button down for about a tenth of a second, which the map may use.
  ["another category hidden, held 100 ms", ".map-cat:nth-of-type(2)", 100],
  ["that category shown (back)", ".map-cat:nth-of-type(2)"],
  ["to Chapters", ".map-mode:nth-child(3)"],
  ["back to World", ".map-mode:nth-child(2)"],
  ["back to Chapters", ".map-mode:nth-child(3)"],
  // The drag below starts in World.
  ["back to World", ".map-mode:nth-child(2)"],
];

const root = fileURLToPath(new URL("..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const [{ generateConnectionWeb }, { serializeDocumentFile }] = await Promise.all([
  load("bench/ui/generateConnectionWeb.ts"),
  load("ui/features/document-file/model.ts"),
]);
const universe = generateConnectionWeb();
const script = await bundleForPage("bench/ui/connectionMapInPage.ts");

// The world opened as a document of the command line, the map page shown with its switch probe.
async function openMap(folder) {
  const home = benchmarkHome();
  const path = join(home, "web.fabulano");
  writeFileSync(path, serializeDocumentFile(universe));
  const window = await startRealWindow(folder, home, [path]);
  const { browser } = window;
  const click = (selector) => clickWhenClickable(browser, selector);
  await browser.setTimeout({ script: 300_000 });
  await browser.execute(script);
  await browser.execute(watchLayoutWorker);
  await browser.execute((universe) => {
    window.benchWorld = universe;
  }, universe);
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  for (const link of await browser.$$(".sidebar-nav-link")) {
    if (["Connection map", "Mapa de conexões"].includes(await link.getText())) await link.click();
  }
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".map-node").length > 0), { timeout: 120_000 });
  await browser.execute(installSwitchProbe, STILL_FRAMES);
  return { ...window, folder, click };
}

// Times every message to and from the map's layout worker, which the page starts once the map is shown. Each
// job (one laid out ahead too) is answered once, in the order sent; a hurry is not answered.
function watchLayoutWorker() {
  const PageWorker = window.Worker;
  const jobs = [];
  window.benchLayoutJobs = jobs;
  window.Worker = class extends PageWorker {
    constructor(url, options) {
      super(url, options);
      if (!String(url).includes("mapLayoutWorker")) return;
      this.addEventListener("message", () => {
        const job = jobs.find((each) => each.answeredAt === undefined);
        if (job !== undefined) job.answeredAt = performance.now();
      });
    }
    postMessage(message, transfer) {
      const postedAt = performance.now();
      super.postMessage(message, transfer);
      if (!("hurry" in message)) jobs.push({ postedAt, posting: performance.now() - postedAt, ahead: "ahead" in message });
    }
  };
}

function installSwitchProbe(STILL_FRAMES) {
  // From the click until the drawing of the choice is shown and painted, with the longest frame gap meanwhile.
  // A switch by a click on `selector`, its button pressed `heldMs` before it (a click at once without).
  window.benchMapSwitch = async (selector, heldMs) => {
    let longest = 0;
    let longestEndedAt = 0;
    let last;
    let probing = true;
    let start = Infinity;
    // When the page had the layout: the first frame after the click without the laying-out mark.
    let laidOutAt;
    const frames = [];
    const frame = (time) => {
      frames.push(time);
      if (last !== undefined && time - last > longest) [longest, longestEndedAt] = [time - last, time];
      last = time;
      if (laidOutAt === undefined && time > start && document.querySelector(".map-laying-out") === null) laidOutAt = time;
      if (probing) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    await new Promise((done) => setTimeout(done, 100));
    // What is drawn: every disc and line with its place. A switch ends at the frame that first showed the new
    // drawing whole: one that differs from the drawing at the click, with nothing being laid out, and that the
    // next frames leave as it is (the map draws a large web over several frames). The previous drawing, still
    // shown, never ends it.
    const drawing = () => {
      const canvas = document.querySelector(".map-canvas");
      const nodes = [...canvas.querySelectorAll(".map-node")].map((node) => node.getAttribute("transform"));
      // Lines are drawn one element each, or as the segments of one path.
      const segments = [...canvas.querySelectorAll("path")].map((path) => path.getAttribute("d").split("M").length - 1);
      const lines = canvas.querySelectorAll("line").length + segments.reduce((sum, count) => sum + count, 0);
      return `${nodes.length}/${lines}/${nodes.join(";")}`;
    };
    const before = drawing();
    const control = document.querySelector(selector);
    if (heldMs) {
      control.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, isPrimary: true, button: 0 }));
      await new Promise((done) => setTimeout(done, heldMs));
    }
    start = performance.now();
    control.click();
    const shownAt = await new Promise((done) => {
      let seen = before;
      let seenAt;
      let unchanged = 0;
      const look = (time) => {
        const now = document.querySelector(".map-laying-out") === null ? drawing() : before;
        if (now !== seen) [seen, seenAt, unchanged] = [now, undefined, 0];
        else if (seen !== before) {
          // The first frame to start after the change: the one that drew the change has been painted by then.
          seenAt ??= time;
          if (++unchanged === STILL_FRAMES) return done(seenAt);
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    const elapsed = shownAt - start;
    await new Promise((done) => setTimeout(done, 100));
    probing = false;
    // The job this switch waited for: the last one it sent by the time the page had its layout.
    const job = window.benchLayoutJobs.filter((each) => !each.ahead && each.postedAt >= start && each.postedAt < laidOutAt).at(-1);
    const framesBetween = (from, to) => frames.filter((time) => time > from && time <= to);
    const gaps = (times) => times.map((time, index) => time - (index > 0 ? times[index - 1] : time)).slice(1);
    const split = job && {
      posted: job.postedAt - start,
      posting: job.posting,
      aheadBusy: window.benchLayoutJobs.filter((each) => each.ahead && each.postedAt < start && !(each.answeredAt < start)).length,
      answered: job.answeredAt - start,
      framesUntilLaidOut: framesBetween(start, laidOutAt).length,
      drawingGaps: gaps(framesBetween(laidOutAt - 1e-6, shownAt)),
    };
    return { elapsed, longest, longestEnded: longestEndedAt - start, laidOut: laidOutAt - start, split };
  };
}

// The world layout and the picture, run on the page itself. Both come from this checkout's sources, bundled
// for the page, whatever the build: they time this code in each build's window, not the build's own.
const inPage = (browser) =>
  browser.execute(async () => {
    const { buildConnectionGraph, layoutConnectionGraph, renderConnectionMapPng } = window.connectionMap;
    const graph = buildConnectionGraph(window.benchWorld);
    let start = performance.now();
    const nodes = layoutConnectionGraph(graph, "world");
    const layout = performance.now() - start;
    start = performance.now();
    structuredClone({ kind: "web", graph, mode: "world", focusId: undefined });
    const jobCopy = performance.now() - start;
    start = performance.now();
    structuredClone({ kind: "web", nodes });
    const answerCopy = performance.now() - start;
    start = performance.now();
    const png = await renderConnectionMapPng(window.benchWorld);
    const picture = performance.now() - start;
    return { layout, jobCopy, answerCopy, picture, bytes: png.length, nodes: graph.nodes.length, edges: graph.relations.length + graph.mentions.length };
  });

// Pointer moves over a node of the world with the mentions layer on.
async function dragOnce({ browser, click }) {
  await click(".map-chip.wide");
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".map-mentions line").length > 0), { timeout: 120_000 });
  return browser.execute(async (moves) => {
    const canvas = document.querySelector(".map-canvas");
    const node = [...document.querySelectorAll(".map-node")].find((each) => {
      const box = each.getBoundingClientRect();
      return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest(".map-node") === each;
    });
    const box = node.getBoundingClientRect();
    const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    const pointer = (type, dx, dy) =>
      new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, button: 0, clientX: x + dx, clientY: y + dy });
    const nextFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    node.dispatchEvent(pointer("pointerdown", 0, 0));
    const times = [];
    const commits = [];
    for (let move = 1; move <= moves; move++) {
      const committed = new Promise((done) => {
        const observer = new MutationObserver(() => {
          observer.disconnect();
          done();
        });
        // The first move redraws the node above the others, as a new element.
        observer.observe(canvas, { subtree: true, childList: true, attributes: true, attributeFilter: ["transform"] });
      });
      const start = performance.now();
      canvas.dispatchEvent(pointer("pointermove", move * 2, move));
      await committed;
      commits.push(performance.now() - start);
      canvas.querySelector(`.map-node[data-entity-id="${node.dataset.entityId}"]`).getBoundingClientRect();
      times.push(performance.now() - start);
      await nextFrame();
    }
    canvas.dispatchEvent(pointer("pointerup", moves * 2, moves));
    return { times, commits };
  }, MOVES);
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(values).toFixed(0)} ms, range ${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)} ms, ${values.length} runs`;
};

const results = new Map();
const add = (folder, label, value) => {
  const key = `${folder}\t${label}`;
  results.set(key, [...(results.get(key) ?? []), value]);
};
const before = loadAverage();
for (let round = 0; round < ROUNDS; round++) {
  for (const folder of round % 2 === 0 ? BUILDS : [...BUILDS].reverse()) {
    const window = await openMap(folder);
    try {
      const { browser } = window;
      const timing = await inPage(browser);
      add(folder, "world layout on the page (this checkout's code)", timing.layout);
      add(folder, "renderConnectionMapPng (this checkout's code)", timing.picture);
      add(folder, "the world's layout job copied (structured clone)", timing.jobCopy);
      add(folder, "the world's layout answer copied (structured clone)", timing.answerCopy);
      console.log(`round ${round + 1}, ${folder}: ${timing.nodes} entries, ${timing.edges} edges (load ${loadAverage()})`);
      for (const [label, selector, heldMs] of SWITCHES) {
        const shown = await browser.execute((selector, heldMs) => window.benchMapSwitch(selector, heldMs), selector, heldMs);
        add(folder, `map switch ${label}: on the screen`, shown.elapsed);
        add(folder, `map switch ${label}: longest frame gap`, shown.longest);
        console.log(
          `  ${label}: ${shown.elapsed.toFixed(0)} ms on the screen (laid out at ${shown.laidOut.toFixed(0)} ms), ` +
            `longest frame gap ${shown.longest.toFixed(0)} ms, ending at ${shown.longestEnded.toFixed(0)} ms`,
        );
        const { split } = shown;
        if (!split) continue;
        add(folder, `map switch ${label}: click → job posted`, split.posted);
        add(folder, `map switch ${label}: job posted → answer taken`, split.answered - split.posted);
        add(folder, `map switch ${label}: answer → the page has the layout`, shown.laidOut - split.answered);
        add(folder, `map switch ${label}: the page has the layout → on the screen`, shown.elapsed - shown.laidOut);
        console.log(
          `    job posted at ${split.posted.toFixed(0)} ms (posting ${split.posting.toFixed(1)} ms, ` +
            `jobs laid out ahead still under way: ${split.aheadBusy}), answer taken at ${split.answered.toFixed(0)} ms; ` +
            `${split.framesUntilLaidOut} frames until laid out, ` +
            `then frames ${split.drawingGaps.map((gap) => gap.toFixed(0)).join(", ")} ms apart until on the screen`,
        );
      }
      const drag = await dragOnce(window);
      add(folder, `pointer move while dragging (median of ${MOVES})`, median(drag.times));
      add(folder, "  of which until the page's update is committed", median(drag.commits));
    } finally {
      await window.stop();
    }
  }
}
console.log(`\n${ROUNDS} rounds, load average before ${before}, after ${loadAverage()}`);
const labels = [...new Set([...results.keys()].map((key) => key.split("\t")[1]))];
for (const label of labels) {
  console.log(label);
  // A build may not have a step: a layout started at the press is posted before the click.
  for (const folder of BUILDS) {
    const values = results.get(`${folder}\t${label}`);
    console.log(`  ${folder}: ${values === undefined ? "none" : summary(values)}`);
  }
}
