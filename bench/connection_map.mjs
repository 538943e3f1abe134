// Benchmark of the connection map in the real window, on a world web of 800 entries and about 3,000 edges
// (bench/ui/generateConnectionWeb.ts):
//   the world layout of the whole web (relation and co-mention links, 320 ticks): target 300 ms;
//   renderConnectionMapPng of that world, from the universe to the PNG bytes: target 500 ms;
//   dragging a node of the world mode with all 800 nodes and the co-mention layer on: each pointer move until
//   the moved node is committed and laid out again: target 16 ms;
//   switches of the map page (to World and back, the mentions layer on and off, a category hidden and shown,
//   Chapters): from the click until the new drawing is on the screen, with the longest gap between animation
//   frames meanwhile: targets a window never held more than 50 ms, a switch back within 100 ms.
//
//   cmake --build build && dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
//     sh tests/e2e/with-window-manager.sh node bench/connection_map.mjs <build folder>
//
// Prints the median and the slowest of several rounds, with the load average.

import { writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { bundleForPage } from "../tests/e2e/mapPicture.mjs";
import { pickInFileDialog } from "../tests/e2e/native-dialogs.mjs";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 5);
const MOVES = 60;
// Frames a drawing must stay as it is to count as whole.
const STILL_FRAMES = 3;

const root = fileURLToPath(new URL("..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

const [{ generateConnectionWeb }, { serializeDocumentFile }] = await Promise.all([
  load("bench/ui/generateConnectionWeb.ts"),
  load("ui/features/document-file/model.ts"),
]);
const universe = generateConnectionWeb();
const script = await bundleForPage("bench/ui/connectionMapInPage.ts");

const home = benchmarkHome();
const { browser, stop } = await startRealWindow(process.argv[2] ?? "build", home);

const report = (label, values) => {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(1)} ms, slowest ${sorted.at(-1).toFixed(1)} ms`);
};

async function click(selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 10_000 });
  await element.click();
}

try {
  console.log(`load average at the start: ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  await browser.setTimeout({ script: 300_000 });
  await browser.execute(script);
  // One round per call, so that no call of a loaded machine outlasts the driver's wait.
  await browser.execute((universe) => {
    window.benchWorld = universe;
  }, universe);
  const inPage = { layout: [], picture: [] };
  for (let round = 0; round < ROUNDS; round++) {
    const timing = await browser.execute(async () => {
      const { buildConnectionGraph, layoutConnectionGraph, renderConnectionMapPng } = window.connectionMap;
      const graph = buildConnectionGraph(window.benchWorld);
      let start = performance.now();
      layoutConnectionGraph(graph, "world");
      const layout = performance.now() - start;
      start = performance.now();
      const png = await renderConnectionMapPng(window.benchWorld);
      const picture = performance.now() - start;
      return { layout, picture, bytes: png.length, nodes: graph.nodes.length, edges: graph.relations.length + graph.mentions.length };
    });
    inPage.layout.push(timing.layout);
    inPage.picture.push(timing.picture);
    Object.assign(inPage, { bytes: timing.bytes, nodes: timing.nodes, edges: timing.edges });
  }
  console.log(`web: ${inPage.nodes} entries, ${inPage.edges} edges; picture ${(inPage.bytes / 1024).toFixed(0)} KiB`);
  report("world layout", inPage.layout);
  report("renderConnectionMapPng", inPage.picture);

  // The page itself: the world opened through the interface, the map in world mode with every line.
  const path = join(home, "web.fabulano");
  writeFileSync(path, serializeDocumentFile(universe));
  await click(".consent-actions .form-button-primary");
  await click(".welcome-open-link");
  await pickInFileDialog(path);
  await click(".onboarding-skip");
  for (const link of await browser.$$(".sidebar-nav-link")) {
    if (["Connection map", "Mapa de conexões"].includes(await link.getText())) await link.click();
  }
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".map-node").length > 0));
  await browser.execute((STILL_FRAMES) => {
    // From the click until the drawing of the choice is shown and painted, with the longest frame gap meanwhile.
    window.benchMapSwitch = async (selector) => {
      let longest = 0;
      let last;
      let probing = true;
      const frame = (time) => {
        if (last !== undefined) longest = Math.max(longest, time - last);
        last = time;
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
        const lines = canvas.querySelectorAll("line").length;
        return `${nodes.length}/${lines}/${nodes.join(";")}`;
      };
      const before = drawing();
      const start = performance.now();
      document.querySelector(selector).click();
      const shownAt = await new Promise((done) => {
        let seen = before;
        let seenAt;
        let unchanged = 0;
        const look = (time) => {
          const now = document.querySelector(".map-laying-out") === null ? drawing() : before;
          if (now !== seen) [seen, seenAt, unchanged] = [now, time, 0];
          else if (seen !== before && ++unchanged === STILL_FRAMES) return done(seenAt);
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      const elapsed = shownAt - start;
      await new Promise((done) => setTimeout(done, 100));
      probing = false;
      return { elapsed, longest };
    };
  }, STILL_FRAMES);
  const switches = [
    ["to World", ".map-mode:nth-child(2)"],
    ["to Focus", ".map-mode:nth-child(1)"],
    ["back to World", ".map-mode:nth-child(2)"],
    ["mentions layer on", ".map-chip.wide"],
    ["mentions layer off (back)", ".map-chip.wide"],
    ["a category hidden", ".map-cat"],
    ["the category shown (back)", ".map-cat"],
    ["to Chapters", ".map-mode:nth-child(3)"],
    ["back to World", ".map-mode:nth-child(2)"],
  ];
  for (const [label, selector] of switches) {
    const { elapsed, longest } = await browser.execute((selector) => window.benchMapSwitch(selector), selector);
    console.log(`map switch ${label}: ${elapsed.toFixed(0)} ms on the screen, longest frame gap ${longest.toFixed(0)} ms`);
  }
  await click(".map-chip.wide");
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".map-mentions line").length > 0));
  const drag = await browser.execute(async (moves) => {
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
    return { times, commits, nodes: document.querySelectorAll(".map-node").length, lines: document.querySelectorAll(".map-canvas line").length };
  }, MOVES);
  console.log(`page: ${drag.nodes} nodes, ${drag.lines} lines`);
  report(`pointer move while dragging (${MOVES} moves)`, drag.times);
  report("  of which until the page's update is committed", drag.commits);
  console.log(`load average at the end: ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
} finally {
  await stop();
}
