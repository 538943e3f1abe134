// Benchmark of the cover, in the real window, with the generated 400,000-word universe open:
//   renderCoverPng of a world with a wrapped title and an author, on the default colour and on a
//   1600 × 2560 picture (the size a picked photo is stored at), from the call to the PNG bytes; beside it
//   the floor of the same run, a bare canvas of each kind encoded as PNG;
//   a drag step on the designer's stage: one pointer move, from the event to the moved text laid out (the
//   store write, the redraw of the shell, the stage and the thumbnail, style and layout), and the frame
//   intervals of a drag of one move per frame.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
//     sh tests/e2e/with-window-manager.sh node bench/cover_designer.mjs <build folder>
//
// Prints the median and the slowest of each, with the load average. Targets: rendering under 150 ms, a drag
// step under 16 ms.

import { readFileSync } from "node:fs";
import { bundleForPage } from "../tests/e2e/mapPicture.mjs";
import { startWithGeneratedUniverse } from "./realWindow.mjs";

const ROUNDS = 9;
const DRAG_STEPS = 120;
const WORLD = "Atlas das Marés Perdidas do Norte Distante";
const STAGE = ".cover-stage-backdrop > .cover-preview";

const { browser, stop } = await startWithGeneratedUniverse(process.argv[2] ?? "build");

function reportTimings(label, values) {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms`);
}

async function click(selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 30_000 });
  await element.click();
}

try {
  await browser.setTimeout({ script: 300_000 });
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  await click('.top-bar :is([aria-label="Publish"], [aria-label="Publicar"])');
  await click(".publish-rail-item:nth-child(2)");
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
      const bareEncoding = async (source) => {
        const times = [];
        for (let round = 0; round < rounds; round++) {
          const start = performance.now();
          const bare = Object.assign(document.createElement("canvas"), { width: 1600, height: source.height });
          bare.getContext("2d").drawImage(source, 0, 0);
          await new Promise((done) => bare.toBlob(done, "image/png"));
          times.push(performance.now() - start);
        }
        return times;
      };
      const plain = Object.assign(document.createElement("canvas"), { width: 1600, height: 2128 });
      plain.getContext("2d").fillRect(0, 0, 1600, 2128);
      // What the picture cover encodes: the stored JPEG decoded, whose noise a PNG cannot squeeze.
      const decoded = new Image();
      decoded.src = dataUrl;
      await decoded.decode();
      return {
        colour: await timed(universe),
        picture: await timed(withPicture),
        pictureChars: dataUrl.length,
        bareColour: await bareEncoding(plain),
        barePicture: await bareEncoding(decoded),
      };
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
      const idleFrames = [];
      let last = await new Promise(requestAnimationFrame);
      for (let step = 0; step < steps; step++) {
        const now = await new Promise(requestAnimationFrame);
        idleFrames.push(now - last);
        last = now;
      }
      const frameTimes = [];
      last = await new Promise(requestAnimationFrame);
      for (let step = 0; step < steps; step++) {
        window.dispatchEvent(new PointerEvent("pointermove", at(step)));
        const now = await new Promise(requestAnimationFrame);
        frameTimes.push(now - last);
        last = now;
      }
      window.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));
      return { stepTimes, frameTimes, idleFrames };
    },
    STAGE,
    DRAG_STEPS,
  );

  console.log(`load average: ${readFileSync("/proc/loadavg", "utf8").trim()}`);
  reportTimings(`renderCoverPng, colour, first call`, render.colour.times.slice(0, 1));
  reportTimings(`renderCoverPng, colour (${(render.colour.size / 1024).toFixed(0)} kB PNG)`, render.colour.times.slice(1));
  reportTimings(
    `renderCoverPng, picture of ${(render.pictureChars / 1024).toFixed(0)} kB (${(render.picture.size / 1048576).toFixed(1)} MB PNG)`,
    render.picture.times,
  );
  reportTimings("floor: a bare 1600 × 2128 canvas of one colour encoded as PNG", render.bareColour);
  reportTimings("floor: the decoded picture drawn on a bare canvas and encoded as PNG", render.barePicture);
  reportTimings("drag step (move to laid-out text)", drag.stepTimes);
  reportTimings("frame interval while dragging, one move per frame", drag.frameTimes.slice(1));
  reportTimings("floor: frame interval of the same page without a drag", drag.idleFrames.slice(1));
} finally {
  await stop();
}
