import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { test } from "../harness.mjs";
import { bundleForPage } from "../mapPicture.mjs";
import { click, labelled, openFirstWorldFile, settled, texts, waitForTexts } from "../page.mjs";

// The connection map of a small world in its three modes and both themes: a node dragged stays under the
// pointer, a category filtered away leaves the drawing, and the picture for books is a 2000 × 1280 PNG.
const root = fileURLToPath(new URL("../../..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

const CATEGORIES = [
  { id: "people", name: "Personagem", color: "#b4553c", createdAt: "2025-01-01T00:00:00.000Z" },
  { id: "places", name: "Lugar", color: "#3c7bb4", createdAt: "2025-01-01T00:00:00.000Z" },
];

// Six people and two places: relations on both sides and on one, co-mentions in two chapters, a loose end.
async function smallWorld() {
  const [{ testChapter, testEntity, testUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("ui/features/universe/testUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  const relation = (target, label) => ({ id: `${target}-${label}`, targetEntityId: target, label });
  const paragraph = (...ids) => ({
    type: "paragraph",
    content: ids.map((entityId) => ({ type: "entityMention", attrs: { entityId, label: null } })),
  });
  const entities = [
    testEntity("marina", "Marina Luz", { relations: [relation("tomas", "irmã de"), relation("porto", "mora em")] }),
    testEntity("tomas", "Tomás Ferreira", { relations: [relation("marina", "irmão de")] }),
    testEntity("helena", "Helena Prado", { relations: [relation("marina", "mentora de")] }),
    testEntity("caio", "Caio Mendes"),
    testEntity("ines", "Inês Vidal", { relations: [relation("caio", "rival de")] }),
    testEntity("bruno", "Bruno Sá"),
    testEntity("porto", "Porto Azul", { categoryId: "places" }),
    testEntity("serra", "Serra Fria", { categoryId: "places", relations: [relation("porto", "acima de")] }),
  ];
  const chapters = [
    testChapter("c1", { type: "doc", content: [paragraph("marina", "caio", "tomas")] }, { title: "A partida" }),
    testChapter(
      "c2",
      { type: "doc", content: [paragraph("caio", "helena"), paragraph("marina")] },
      { title: "Um título muito comprido para caber inteiro na caixa", order: 1 },
    ),
  ];
  return serializeDocumentFile(testUniverse({ categories: CATEGORIES, entities, chapters }));
}

const nodeCentre = (browser, entityId) =>
  browser.execute((entityId) => {
    const box = document.querySelector(`.map-node[data-entity-id="${entityId}"] .map-disc`)?.getBoundingClientRect();
    return box && { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, entityId);

// The layout may put a loose entry past the drawing's edge: the canvas cuts it off there, and the canvas
// itself lies inside the page's body, so nothing is drawn over the header or the controls.
// Measured once the view has faded in: boxes in mid-animation are offset by fractions of a pixel.
async function drawnOutside(browser) {
  await settled(browser);
  return browser.execute(() => {
    const canvas = document.querySelector(".map-canvas");
    const [inner, outer] = [canvas, canvas.parentElement].map((element) => element.getBoundingClientRect());
    const inside = inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
    return [...(inside ? [] : ["the canvas"]), ...(getComputedStyle(canvas).overflow === "hidden" ? [] : ["the drawing"])];
  });
}

async function openMap(browser) {
  for (const link of await browser.$$(".sidebar-nav-link")) {
    if (["Connection map", "Mapa de conexões"].includes(await link.getText())) await link.click();
  }
  await (await browser.$(".map-canvas")).waitForDisplayed({ timeout: 10_000 });
}

const MODES = ["focus", "world", "chapters"];

// Layouts are worked out beside the page: the mode's drawing is there once the "laying out" note has gone.
async function chooseMode(browser, mode) {
  await click(browser, `.map-mode:nth-child(${MODES.indexOf(mode) + 1})`);
  await browser.waitUntil(() =>
    browser.execute(
      (index) =>
        document.querySelectorAll(".map-mode")[index].classList.contains("active") &&
        document.querySelector(".map-laying-out") === null,
      MODES.indexOf(mode),
    ),
  );
}

const count = (browser, selector) => browser.execute((selector) => document.querySelectorAll(selector).length, selector);

test("opens a small world's map in focus mode on its first entry (screenshot)", async ({ browser, home }) => {
  const path = join(home, "teia.fabulano");
  writeFileSync(path, await smallWorld());
  await openFirstWorldFile(browser, path);
  await openMap(browser);
  await waitForTexts(browser, ".map-card-name", ["Marina Luz"], "the focus card names");
  // Marina and her three relations; co-mentions are off.
  assert.equal(await count(browser, ".map-node"), 4);
  assert.equal(await count(browser, ".map-relation-label"), 4);
  assert.match((await texts(browser, ".map-counts"))[0], /^8 (entries|entidades) · 5 /);
  assert.deepEqual(await drawnOutside(browser), []);
});

test("world mode shows every entry with the diagnostics (screenshot)", async ({ browser }) => {
  await chooseMode(browser, "world");
  assert.equal(await count(browser, ".map-node"), 8);
  // Bruno alone; one cluster around Marina, who holds it together with Porto Azul.
  assert.deepEqual(await texts(browser, ".map-diagnostic-row strong"), ["1", "1", "2"]);
  assert.deepEqual(await drawnOutside(browser), []);
});

test("a node dragged in world mode stays under the pointer and the mode stays", async ({ browser }) => {
  const entityId = await browser.execute(() =>
    [...document.querySelectorAll(".map-node")].find((node) => {
      const box = node.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return hit?.closest(".map-node") === node;
    })?.dataset.entityId,
  );
  const before = await nodeCentre(browser, entityId);
  const to = { x: Math.round(before.x + 90), y: Math.round(before.y - 60) };
  await browser
    .action("pointer", { parameters: { pointerType: "mouse" } })
    .move({ x: Math.round(before.x), y: Math.round(before.y) })
    .down()
    .move({ x: Math.round(before.x + 30), y: Math.round(before.y - 20), duration: 50 })
    .move({ ...to, duration: 100 })
    .up()
    .perform();
  const after = await nodeCentre(browser, entityId);
  assert.ok(Math.hypot(after.x - to.x, after.y - to.y) < 2, `the node is at ${JSON.stringify(after)}, the pointer at ${JSON.stringify(to)}`);
  assert.equal(await count(browser, ".map-mode.active:nth-child(2)"), 1);
});

test("hiding the places takes them off the drawing and off the count", async ({ browser }) => {
  await click(browser, '.map-cat[title="Lugar"]');
  await browser.waitUntil(async () => (await count(browser, ".map-node")) === 6);
  assert.match((await texts(browser, ".map-categories .map-control-label"))[0], /^(Categories|Categorias) · 1 (of|de) 2$/);
  await click(browser, '.map-cat[title="Lugar"]');
  await browser.waitUntil(async () => (await count(browser, ".map-node")) === 8);
});

test("chapters mode links entries to their chapters, long titles shortened (screenshot)", async ({ browser }) => {
  await chooseMode(browser, "chapters");
  assert.equal(await count(browser, ".map-chapter"), 2);
  const labels = await texts(browser, ".map-chapter-label");
  assert.equal(labels[0], "A partida");
  assert.match(labels[1], /…$/);
  assert.equal(await count(browser, ".map-mentions line"), 6);
  assert.deepEqual(await drawnOutside(browser), []);
});

test("the picture for books is a PNG of 2000 × 1280", async ({ browser }) => {
  const script = await bundleForPage("ui/features/connection-map/index.ts");
  // A script the driver runs is not held to the page's policy, which allows no evaluated code.
  await browser.execute(script);
  const header = await browser.execute(async (document) => {
    const { universe } = JSON.parse(document);
    const bytes = await window.connectionMap.renderConnectionMapPng(universe);
    const empty = await window.connectionMap.renderConnectionMapPng({ ...universe, entities: [] });
    const view = new DataView(new Uint8Array(bytes.slice(0, 24)).buffer);
    return { signature: Array.from(bytes.slice(1, 4)), width: view.getUint32(16), height: view.getUint32(20), empty };
  }, await smallWorld());
  assert.deepEqual(header, { signature: [80, 78, 71], width: 2000, height: 1280, empty: null });
});

for (const mode of MODES) {
  test(`${mode} mode in the dark theme (screenshot)`, async ({ browser }) => {
    if (mode === "focus") {
      await click(browser, ".sidebar-footer .sidebar-search-button");
      await click(browser, `.settings-card [role="switch"]${labelled("Dark theme", "Tema escuro")}`);
      await browser.waitUntil(() => browser.execute(() => document.documentElement.dataset.theme === "dark"));
      await openMap(browser);
    }
    await chooseMode(browser, mode);
    assert.deepEqual(await drawnOutside(browser), []);
  });
}
