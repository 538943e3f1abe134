// Benchmark of the cover, in the real window:
//   renderCoverPng of a world with a wrapped three-line title and an author, on the default colour and on a
//   1600 × 2560 picture (the size a picked photo is stored at), from the call to the PNG bytes;
//   a drag step on the designer's stage: one pointer move, from the event to the moved text laid out
//   (the store write, the redraw of stage and thumbnail, style and layout), and the frame intervals of a
//   drag of one move per frame.
//
//   dbus-run-session -- xvfb-run -a node bench/cover_designer.mjs <build folder>
//
// Prints the median and the slowest of each. Targets: rendering under 150 ms, a drag step under 16 ms.

import { createFirstWorld } from "../tests/e2e/page.mjs";
import { bundleForPage } from "../tests/e2e/mapPicture.mjs";
import { openRealWindow, reportTimings } from "./realWindow.mjs";

const ROUNDS = 9;
const DRAG_STEPS = 120;
const WORLD = "Atlas das Marés Perdidas do Norte Distante";
const STAGE = ".cover-stage-backdrop > .cover-preview";

const { browser, close } = await openRealWindow(process.argv[2]);

try {
  await browser.setTimeout({ script: 300_000 });
  await createFirstWorld(browser, WORLD);
  await (await browser.$('.top-bar :is([aria-label="Publish"], [aria-label="Publicar"])')).click();
  await (await browser.$(`${STAGE} [data-layer="title"]`)).waitForDisplayed({ timeout: 10_000 });

  await browser.execute(await bundleForPage("ui/features/publishing/cover/renderCoverPng.ts", "coverRenderer"));
  const render = await browser.execute(
    async (rounds, name) => {
      const universe = {
        id: "bench",
        name,
        categories: [],
        entities: [],
        chapters: [],
        tags: [],
        createdAt: "2026-01-01T00:00:00.000Z",
        updatedAt: "2026-01-01T00:00:00.000Z",
        metadata: { author: "Ana Beatriz Lima" },
      };
      // A picture with the detail of a photo, so that its JPEG decodes like one.
      const canvas = Object.assign(document.createElement("canvas"), { width: 1600, height: 2560 });
      const context = canvas.getContext("2d");
      const gradient = context.createLinearGradient(0, 0, 1600, 2560);
      gradient.addColorStop(0, "#1d3b53");
      gradient.addColorStop(1, "#c98a54");
      context.fillStyle = gradient;
      context.fillRect(0, 0, 1600, 2560);
      for (let index = 0; index < 20_000; index++) {
        context.fillStyle = `hsl(${index % 360} 40% ${20 + (index % 60)}% / 0.5)`;
        context.fillRect((index * 7919) % 1600, (index * 104729) % 2560, 3 + (index % 17), 3 + (index % 13));
      }
      const dataUrl = canvas.toDataURL("image/jpeg", 0.82);
      const withPicture = {
        ...universe,
        cover: {
          ratio: 1.6,
          background: { kind: "image", dataUrl },
          texts: [
            { id: "title", x: 0.5, y: 0.34, align: "center", size: 0.09, color: "#ffffff", visible: true, frame: "double" },
            { id: "author", x: 0.5, y: 0.82, align: "center", size: 0.035, color: "#ffffff", visible: true },
          ],
        },
      };
      const timed = async (world) => {
        const times = [];
        let size = 0;
        for (let round = 0; round < rounds; round++) {
          const start = performance.now();
          const bytes = await window.coverRenderer.renderCoverPng(world);
          times.push(performance.now() - start);
          size = bytes.length;
        }
        return { times, size };
      };
      return { colour: await timed(universe), picture: await timed(withPicture), pictureChars: dataUrl.length };
    },
    ROUNDS,
    WORLD,
  );

  const drag = await browser.execute(
    async (stageSelector, steps) => {
      const stage = document.querySelector(stageSelector);
      const title = () => stage.querySelector('[data-layer="title"]');
      const box = stage.getBoundingClientRect();
      const at = (step) => ({
        clientX: box.left + box.width * (0.2 + (0.6 * (step % 40)) / 40),
        clientY: box.top + box.height * (0.2 + (0.5 * step) / steps),
        bubbles: true,
      });
      const press = title().getBoundingClientRect();
      title().dispatchEvent(
        new PointerEvent("pointerdown", { clientX: press.left + 5, clientY: press.top + 5, bubbles: true }),
      );
      const stepTimes = [];
      for (let step = 0; step < steps; step++) {
        const before = title().style.top;
        const start = performance.now();
        window.dispatchEvent(new PointerEvent("pointermove", at(step)));
        // The redraw is flushed in a microtask queued by the store write; reading the box forces layout.
        await Promise.resolve();
        title().getBoundingClientRect();
        stepTimes.push(performance.now() - start);
        if (title().style.top === before) throw new Error(`step ${step} did not move the title`);
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      const frameTimes = [];
      let last = await new Promise(requestAnimationFrame);
      for (let step = 0; step < steps; step++) {
        window.dispatchEvent(new PointerEvent("pointermove", at(step)));
        const now = await new Promise(requestAnimationFrame);
        frameTimes.push(now - last);
        last = now;
      }
      window.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));
      return { stepTimes, frameTimes };
    },
    STAGE,
    DRAG_STEPS,
  );

  const loadAverage = (await import("node:fs")).readFileSync("/proc/loadavg", "utf8").trim();
  console.log(`load average: ${loadAverage}`);
  reportTimings(`renderCoverPng, colour, first call`, render.colour.times.slice(0, 1));
  reportTimings(`renderCoverPng, colour (${(render.colour.size / 1024).toFixed(0)} kB PNG)`, render.colour.times.slice(1));
  reportTimings(
    `renderCoverPng, picture of ${(render.pictureChars / 1024).toFixed(0)} kB (${(render.picture.size / 1048576).toFixed(1)} MB PNG)`,
    render.picture.times,
  );
  reportTimings("drag step (move to laid-out text)", drag.stepTimes);
  reportTimings("frame interval while dragging, one move per frame", drag.frameTimes.slice(1));
} finally {
  await close();
}
