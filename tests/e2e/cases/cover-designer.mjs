import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { boxes, overlaps } from "../layout.mjs";
import { bundleForPage } from "../mapPicture.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, shown } from "../page.mjs";
import { stripesPng } from "../stripes-png.mjs";
import { assertShownInTheme } from "../theme-look.mjs";

// The cover designer as a user meets it: the Cover step of a new world's publishing page, a proportion chosen, the title
// dragged, a photo picked through the native dialog, and the cover rendered the way an export renders
// it, checked against what the stage shows.

// Long enough to wrap onto several lines of the cover.
const WORLD = "Atlas das Marés Perdidas do Norte";
const STAGE = ".cover-stage-backdrop > .cover-preview";

const pngSize = (bytes) => ({
  width: Buffer.from(bytes.slice(16, 20)).readUInt32BE(),
  height: Buffer.from(bytes.slice(20, 24)).readUInt32BE(),
});

const storedUniverse = (path) => JSON.parse(readFileSync(path, "utf8")).universe;
const storedCover = (path) => storedUniverse(path).cover;

async function saveAs(browser, path) {
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(path);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
}

// Renders the cover of the world saved at `path` in the page, with the renderer an export uses, and shows
// it at the stage's size beside the stage, over the thumbnail column. Answers the PNG's first 24 bytes
// (signature and size) and its address in the page.
async function renderCoverBesideStage(browser, path) {
  // A script the driver runs is not held to the page's policy, which allows no evaluated code.
  await browser.execute(await bundleForPage("ui/features/publishing/cover/renderCoverPng.ts", "coverRenderer"));
  return browser.execute(
    async (stage, universe) => {
      const bytes = await window.coverRenderer.renderCoverPng(universe);
      document.querySelector(".rendered-cover-for-test")?.remove();
      const image = document.createElement("img");
      image.className = "rendered-cover-for-test";
      image.src = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
      await image.decode();
      const box = document.querySelector(stage).getBoundingClientRect();
      Object.assign(image.style, {
        position: "fixed",
        left: `${box.right + 12}px`,
        top: `${box.top}px`,
        width: `${box.width}px`,
        zIndex: 10,
      });
      document.body.append(image);
      return { head: Array.from(bytes.slice(0, 24)), address: image.src };
    },
    STAGE,
    storedUniverse(path),
  );
}

// The bounding box of the light pixels (the white title) of a picture, or of the part `crop` of it, drawn
// `width` pixels wide; a margin where the stage's border lies is left out.
function lightBox(browser, source, width, crop) {
  return browser.execute(
    async (source, width, crop) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const part = crop ?? { left: 0, top: 0, width: image.naturalWidth, height: image.naturalHeight };
      const height = Math.round((part.height * width) / part.width);
      const canvas = Object.assign(document.createElement("canvas"), { width, height });
      const context = canvas.getContext("2d");
      context.drawImage(image, part.left, part.top, part.width, part.height, 0, 0, width, height);
      const { data } = context.getImageData(0, 0, width, height);
      const box = { left: width, top: height, right: 0, bottom: 0 };
      for (let y = 3; y < height - 3; y++) {
        for (let x = 3; x < width - 3; x++) {
          const at = (y * width + x) * 4;
          if (data[at] + data[at + 1] + data[at + 2] < 3 * 150) continue;
          box.left = Math.min(box.left, x);
          box.right = Math.max(box.right, x);
          box.top = Math.min(box.top, y);
          box.bottom = Math.max(box.bottom, y);
        }
      }
      return box;
    },
    source,
    width,
    crop,
  );
}

test("the publishing page's Cover step of a new world shows the cover designer", async ({ browser }) => {
  await createFirstWorld(browser, WORLD);
  await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  await click(browser, ".publish-rail-item:nth-child(2)");
  await (await browser.$(STAGE)).waitForDisplayed({ timeout: 10_000 });
  // Waits for the title to be laid out in its own face.
  await browser.execute(() => document.fonts.ready.then(() => true));
  const lines = await browser.$$(`${STAGE} [data-layer="title"] .cover-text-line`);
  assert.ok(lines.length >= 2, `the title takes ${lines.length} line(s)`);
});

test("the Store proportion makes the stage 1:1.6", async ({ browser }) => {
  await click(browser, `.cover-toolbar ${labelled("Proportion", "Proporção")} button:nth-child(3)`);
  await browser.waitUntil(
    async () => (await browser.execute((stage) => document.querySelector(stage).offsetHeight, STAGE)) === 480,
    { timeout: 5_000, timeoutMsg: "the stage is not 480 pixels high" },
  );
});

test("dragging the title moves its stored position (saves the world)", async ({ browser, home }) => {
  const title = await browser.$(`${STAGE} [data-layer="title"]`);
  const stage = await browser.execute((stage) => document.querySelector(stage).getBoundingClientRect().toJSON(), STAGE);
  const target = { x: Math.round(stage.left + 0.5 * stage.width), y: Math.round(stage.top + 0.25 * stage.height) };
  const start = await title.getLocation();
  const size = await title.getSize();
  await browser
    .action("pointer")
    .move({ x: Math.round(start.x + size.width / 2), y: Math.round(start.y + size.height / 2) })
    .down()
    .move({ x: target.x, y: target.y + 20, duration: 100 })
    .move({ x: target.x, y: target.y, duration: 100 })
    .up()
    .perform();
  const path = join(home, "atlas-capa.fabulano");
  await saveAs(browser, path);
  const stored = storedCover(path);
  assert.equal(stored.ratio, 1.6);
  const titleLayer = stored.texts.find((layer) => layer.id === "title");
  assert.ok(Math.abs(titleLayer.x - (target.x - stage.left) / stage.width) < 0.005, `x ${titleLayer.x}`);
  assert.ok(Math.abs(titleLayer.y - (target.y - stage.top) / stage.height) < 0.005, `y ${titleLayer.y}`);
});

test("the rendered PNG is 1600 × 2560 and its title lies where the stage shows it", async ({ browser, home }) => {
  const { head, address } = await renderCoverBesideStage(browser, join(home, "atlas-capa.fabulano"));
  assert.deepEqual(head.slice(0, 8), [137, 80, 78, 71, 13, 10, 26, 10]);
  assert.deepEqual(pngSize(head), { width: 1600, height: 2560 });

  // The selection outline would count as light: the author, not painted, takes the selection.
  await click(browser, ".cover-layer-row:nth-child(2) .cover-layer-select");
  await browser.waitUntil(async () => !(await shown(browser, `${STAGE} .cover-text.selected`)), {
    timeout: 5_000,
    timeoutMsg: "the title stays selected",
  });
  // The window's picture follows the page a frame later.
  await browser.execute(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));
  const stage = await browser.execute((stage) => document.querySelector(stage).getBoundingClientRect().toJSON(), STAGE);
  const windowShot = `data:image/png;base64,${await browser.takeScreenshot()}`;
  const onStage = await lightBox(browser, windowShot, 300, stage);
  const rendered = await lightBox(browser, address, 300);
  for (const edge of ["left", "top", "right", "bottom"]) {
    assert.ok(Math.abs(onStage[edge] - rendered[edge]) <= 1, `${edge}: stage ${onStage[edge]}, PNG ${rendered[edge]}`);
  }
});

test("the designer in the dark theme, with the rendered PNG beside the stage (screenshot)", async ({ browser }) => {
  await browser.execute(() => document.documentElement.setAttribute("data-theme", "dark"));
  await assertShownInTheme(browser, ".cover-stage-backdrop", "dark");
  await assertShownInTheme(browser, ".rendered-cover-for-test", "dark");
  const [stage, rendered] = await boxes(browser, [STAGE, ".rendered-cover-for-test"]);
  assert.ok(!overlaps(stage, rendered), `the PNG ${JSON.stringify(rendered)} covers the stage ${JSON.stringify(stage)}`);
});

test("the designer in the light theme (screenshot)", async ({ browser }) => {
  await browser.execute(() => {
    document.documentElement.setAttribute("data-theme", "light");
    document.querySelector(".rendered-cover-for-test")?.remove();
  });
  await assertShownInTheme(browser, ".cover-stage-backdrop", "light");
});

test("a 4000 × 3000 photo picked in the native dialog fills the cover from its centre (saves the world)", async ({
  browser,
  home,
}) => {
  // The centre cut of a 4000 × 3000 photo for 1:1.6 runs from column 1062.5 to 2937.5: all green.
  const photo = join(home, "foto.png");
  writeFileSync(photo, stripesPng(4000, 3000, [1063, 2937]));
  await click(browser, ".cover-choose-image");
  await pickInFileDialog(photo);
  await browser.waitUntil(
    () => browser.execute((stage) => document.querySelector(stage).style.backgroundImage.startsWith('url("data:image/jpeg'), STAGE),
    { timeout: 10_000, timeoutMsg: "the stage shows no picture" },
  );

  const path = join(home, "atlas-capa.fabulano");
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
  const { dataUrl } = storedCover(path).background;
  const stored = await browser.execute(async (dataUrl) => {
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    return { width: image.naturalWidth, height: image.naturalHeight };
  }, dataUrl);
  assert.deepEqual(stored, { width: 1600, height: 2560 });
  assert.ok(dataUrl.length < 1_000_000, `the stored picture takes ${dataUrl.length} characters`);

  const { head } = await renderCoverBesideStage(browser, path);
  assert.deepEqual(pngSize(head), { width: 1600, height: 2560 });
  const edges = await browser.execute(async () => {
    const image = document.querySelector(".rendered-cover-for-test");
    const canvas = Object.assign(document.createElement("canvas"), { width: 1600, height: 2560 });
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return [2, 1597].map((x) => Array.from(context.getImageData(x, 2500, 1, 1).data.slice(0, 3)));
  });
  for (const [red, green, blue] of edges) assert.ok(green > 120 && red < 80 && blue < 100, `edge ${[red, green, blue]}`);
});
