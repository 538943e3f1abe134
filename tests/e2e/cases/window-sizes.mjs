import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";
import { test } from "../harness.mjs";
import { setWidth, sidewaysScrollers, sticksOut } from "../layout.mjs";
import { useSiteAnnouncing } from "../loopback-site.mjs";
import { chooseFromProjectMenu, click, labelled, openFirstWorldFile, settled, shown } from "../page.mjs";

// Every view of a small world at the window's smallest size and two wider ones, in both themes, with
// the update notice shown above the top bar: nothing sticks out sideways, every field keeps a usable
// width, the map keeps its drawing in sight, and the narrow layout's drawer opens below the notice.
// A screenshot of each view at each size goes to the screenshots folder.

const root = fileURLToPath(new URL("../../..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

const HEIGHT = 740;
// Narrower than this a field cannot be typed in, a bar not read.
const MIN_USABLE_WIDTH = 60;

useSiteAnnouncing("9.0.0");

// An entry with long field labels, private fields and relations; chapters that mention it; a tag.
async function smallWorld() {
  const [{ testChapter, testEntity, testUniverse }, { serializeDocumentFile }] = await Promise.all([
    load("ui/features/universe/testUniverse.ts"),
    load("ui/features/document-file/model.ts"),
  ]);
  const relation = (target, label) => ({ id: `${target}-${label}`, targetEntityId: target, label });
  const mentions = (...ids) => ({
    type: "paragraph",
    content: ids.map((entityId) => ({ type: "entityMention", attrs: { entityId, label: null } })),
  });
  const text = (words) => ({ type: "paragraph", content: [{ type: "text", text: words }] });
  const customFields = [
    { label: "Idade", value: "34" },
    { label: "Ofício da família", value: "faroleiros desde o avô", private: true },
  ];
  const entities = [
    testEntity("marina", "Marina Luz", {
      customFields,
      tags: ["mar"],
      summary: "Faroleira de Porto Azul.",
      relations: [relation("tomas", "irmã mais velha de"), relation("porto", "mora em")],
    }),
    testEntity("tomas", "Tomás Ferreira", { relations: [relation("marina", "irmão de")] }),
    testEntity("helena", "Helena Prado", { relations: [relation("marina", "mentora de")] }),
    testEntity("porto", "Porto Azul", { categoryId: "places" }),
  ];
  const chapters = [
    testChapter("c1", { type: "doc", content: [mentions("marina", "tomas"), text("O farol acendeu ao anoitecer.")] }, {
      title: "A partida",
      tags: ["mar"],
    }),
    testChapter("c2", { type: "doc", content: [mentions("helena", "marina")] }, { title: "O farol", order: 1 }),
  ];
  const categories = [
    { id: "people", name: "Personagem", color: "#b4553c", createdAt: "2025-01-01T00:00:00.000Z" },
    { id: "places", name: "Lugar", color: "#3c7bb4", createdAt: "2025-01-01T00:00:00.000Z" },
  ];
  const tags = [{ id: "mar", name: "mar" }];
  return serializeDocumentFile(testUniverse({ name: "Porto Azul", categories, entities, chapters, tags }));
}

const OPEN_DRAWER = `.sidebar-rail ${labelled("Open menu", "Abrir menu")}`;

// In the narrow layout the sidebar's lists are in the drawer, opened from the rail.
async function fromSidebar(browser, selector) {
  if (!(await shown(browser, ".sidebar-rail"))) return click(browser, `.sidebar ${selector}`);
  if (!(await shown(browser, ".sidebar-drawer.open"))) {
    await click(browser, OPEN_DRAWER);
    await settled(browser); // a click lands where the row is once the drawer has slid in
  }
  await click(browser, `.sidebar-drawer.open ${selector}`);
}

async function search(browser, words) {
  await browser.keys(["Control", "k"]);
  const field = await browser.$(".search-input");
  await field.waitForDisplayed({ timeout: 5_000 });
  await field.setValue(words);
}

// A step of the publishing page, chosen in its rail; in the narrow layout the drawer closes again so
// that the step itself is measured.
async function publishingStep(browser, number) {
  await fromSidebar(browser, `.publish-rail-item:nth-child(${number})`);
  if (!(await shown(browser, ".sidebar-drawer.open"))) return;
  await browser.keys("Escape");
  await browser.waitUntil(async () => !(await shown(browser, ".sidebar-drawer.open")), {
    timeout: 5_000,
    timeoutMsg: "Escape left the drawer open",
  });
}

// The page keeps the step last shown; it is opened here on its first.
async function openPublishing(browser) {
  await click(browser, ".top-bar-search:first-of-type");
  await publishingStep(browser, 1);
}

const historyButton = {
  chapter: ".chapter-pane-header .history-toggle-button:last-of-type",
  entity: ".entity-header-actions .history-toggle-button:last-child",
};

// The views, each opened from the one before as a writer would, and the element that shows it is there.
const VIEWS = [
  ["overview", (browser) => browser.keys(["Control", "Shift", "h"]), ".welcome-panel"],
  ["chapter", (browser) => fromSidebar(browser, ".chapter-row"), ".chapter-editor-content .ProseMirror"],
  ["chapter-history", (browser) => click(browser, historyButton.chapter), ".version-panel .version-entry"],
  ["entry", (browser) => fromSidebar(browser, ".entity-row"), ".entity-sidebar .relation-row"],
  ["entry-history", (browser) => click(browser, historyButton.entity), ".version-panel .version-entry"],
  ["tag", (browser) => fromSidebar(browser, ".tag-chip"), ".tag-page"],
  ["search", (browser) => search(browser, "farol"), ".search-content-row"],
  ["statistics", (browser) => fromSidebar(browser, ".sidebar-footer .sidebar-nav-link:nth-child(2)"), ".stats-columns"],
  ["map-focus", (browser) => fromSidebar(browser, ".sidebar-footer .sidebar-nav-link:nth-child(1)"), ".map-card"],
  ["map-world", (browser) => click(browser, ".map-mode:nth-child(2)"), ".map-diagnostic"],
  ["map-chapters", (browser) => click(browser, ".map-mode:nth-child(3)"), ".map-chapter"],
  ["settings", (browser) => fromSidebar(browser, ".sidebar-footer .sidebar-search-button"), ".settings-card"],
  ["help", (browser) => chooseFromProjectMenu(browser, ["Help", "Ajuda"]), ".help-content"],
  // Only in the narrow layout; Escape closes it again.
  ["drawer", (browser) => click(browser, OPEN_DRAWER), ".sidebar-drawer.open .chapter-row"],
  ["publishing-metadata", (browser) => openPublishing(browser), ".publish-metadata"],
  ["publishing-cover", (browser) => publishingStep(browser, 2), ".cover-stage"],
  ["publishing-content", (browser) => publishingStep(browser, 3), ".publish-content"],
  ["publishing-format", (browser) => publishingStep(browser, 4), ".publish-format-cards"],
  // Only in the narrow layout, where the publishing rail is in the drawer.
  ["publishing-rail", (browser) => click(browser, OPEN_DRAWER), ".sidebar-drawer.open .publish-rail"],
];
// Views that only the narrow layout has, closed again with Escape.
const NARROW_ONLY = new Set(["drawer", "publishing-rail"]);

// What does not fit the window: elements past its sides, sideways scrolling, fields too narrow to use.
async function misfits(browser) {
  const narrowFields = await browser.execute((minimum) => {
    const fields = document.querySelectorAll('input:not([type="checkbox"], [type="radio"], [type="color"]), textarea, select');
    return [...fields]
      .filter((field) => field.getClientRects().length > 0 && getComputedStyle(field).visibility === "visible")
      .filter((field) => field.offsetWidth < minimum)
      .map((field) => `${field.className || field.tagName.toLowerCase()} (${field.offsetWidth} px)`);
  }, MIN_USABLE_WIDTH);
  return {
    outside: [...new Set(await sticksOut(browser, "body"))],
    sideways: await sidewaysScrollers(browser),
    narrowFields,
  };
}

// The part of the map's drawing (the drawing space fitted into the canvas) that no card covers and
// that lies in the window, as a share of the drawing, and the mode tabs cut off or out of reach.
function mapView(browser) {
  return browser.execute(() => {
    const canvas = document.querySelector(".map-canvas").getBoundingClientRect();
    const scale = Math.min(canvas.width / 1000, canvas.height / 640);
    const [width, height] = [1000 * scale, 640 * scale];
    const drawing = {
      left: canvas.left + (canvas.width - width) / 2,
      top: canvas.top + (canvas.height - height) / 2,
      right: canvas.left + (canvas.width + width) / 2,
      bottom: canvas.top + (canvas.height + height) / 2,
    };
    const area = (box) => Math.max(0, box.right - box.left) * Math.max(0, box.bottom - box.top);
    const meet = (a, b) => ({
      left: Math.max(a.left, b.left),
      top: Math.max(a.top, b.top),
      right: Math.min(a.right, b.right),
      bottom: Math.min(a.bottom, b.bottom),
    });
    const body = document.querySelector(".map-body").getBoundingClientRect();
    const window_ = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const inSight = meet(meet(drawing, body), window_);
    const covered = [...document.querySelectorAll(".map-card, .map-diagnostic, .map-empty")]
      .map((card) => area(meet(inSight, card.getBoundingClientRect())))
      .reduce((sum, each) => sum + each, 0);
    const page = document.querySelector(".map-page").getBoundingClientRect();
    const unreachable = [...document.querySelectorAll(".map-mode")]
      .filter((tab) => {
        const box = tab.getBoundingClientRect();
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return box.left < page.left || box.right > page.right || !tab.contains(hit);
      })
      .map((tab) => tab.textContent);
    return { visibleShare: area(drawing) > 0 ? (area(inSight) - covered) / area(drawing) : 0, unreachable };
  });
}

// The drawer and its scrim begin below the notice and the top bar, whose buttons stay reachable.
function drawerPlacement(browser) {
  return browser.execute(() => {
    const bottom = (selector) => document.querySelector(selector).getBoundingClientRect().bottom;
    const top = (selector) => document.querySelector(selector).getBoundingClientRect().top;
    const button = document.querySelector(".project-menu-button").getBoundingClientRect();
    const hit = document.elementFromPoint(button.left + button.width / 2, button.top + button.height / 2);
    return {
      drawerBelowBars: top(".sidebar-drawer") >= bottom(".top-bar") - 1 && top(".sidebar-drawer") >= bottom(".update-notice") - 1,
      scrimBelowBars: top(".sidebar-scrim") >= bottom(".top-bar") - 1,
      menuReachable: document.querySelector(".project-menu-button").contains(hit),
    };
  });
}

async function screenshot(browser, home, name) {
  const folder = join(home, "..", "..", "e2e-screenshots");
  writeFileSync(join(folder, `window-sizes-${name}.png`), Buffer.from(await browser.takeScreenshot(), "base64"));
}

test("a world opened with a newer version announced", async ({ browser, home }) => {
  const path = join(home, "porto.fabulano");
  writeFileSync(path, await smallWorld());
  await openFirstWorldFile(browser, path);
  await (await browser.$(".update-notice")).waitForDisplayed({ timeout: 10_000, timeoutMsg: "no update notice showed" });
});

// What does not fit in the view shown.
async function viewFaults(browser, view) {
  const faults = [];
  const expect = (fine, what) => fine || faults.push(`${view}: ${what}`);
  const { outside, sideways, narrowFields } = await misfits(browser);
  expect(outside.length === 0, `past the window's sides: ${outside.join(", ")}`);
  expect(sideways.length === 0, `scrolls sideways: ${sideways.join(", ")}`);
  expect(narrowFields.length === 0, `fields under ${MIN_USABLE_WIDTH} px: ${narrowFields.join(", ")}`);
  if (view.startsWith("map-")) {
    const { visibleShare, unreachable } = await mapView(browser);
    expect(visibleShare >= 0.5, `only ${Math.round(visibleShare * 100)} % of the drawing in sight`);
    expect(unreachable.length === 0, `mode tabs out of reach: ${unreachable.join(", ")}`);
  }
  if (view === "statistics") {
    const bars = await browser.execute(() => [...document.querySelectorAll(".chapter-bar-track")].map((bar) => bar.offsetWidth));
    expect(bars.every((width) => width >= MIN_USABLE_WIDTH), `chapter bars of ${bars.join(", ")} px`);
  }
  if (view === "entry") {
    const loose = await sticksOut(browser, ".entity-sidebar > *", ".entity-sidebar");
    expect(loose.length === 0, `past the side column: ${[...new Set(loose)].join(", ")}`);
  }
  if (view === "drawer") {
    const placement = await drawerPlacement(browser);
    expect(placement.drawerBelowBars, "over the notice or the top bar");
    expect(placement.scrimBelowBars, "its scrim over the top bar");
    expect(placement.menuReachable, "the project menu button is covered");
  }
  return faults;
}

// Polls that must find the view fitting one after the other before it counts as fitting.
const CLEAN_POLLS = 4;

// Adds to `faults` what does not fit in the view shown: on a busy machine the drawer has been caught
// sliding out after the page's animations had been seen to end, so the view counts as fitting only once
// several polls in a row find nothing wrong (one clean poll may catch a drawer passing); else the faults
// last found are kept.
async function measure(browser, view, faults) {
  let found = [];
  let clean = 0;
  await browser
    .waitUntil(
      async () => {
        const now = await viewFaults(browser, view);
        if (now.length > 0) found = now;
        clean = now.length === 0 ? clean + 1 : 0;
        return clean >= CLEAN_POLLS;
      },
      { timeout: 5_000, interval: 250 },
    )
    .catch(() => {});
  if (clean < CLEAN_POLLS) faults.push(...found);
}

for (const width of [360, 800, 1280]) {
  for (const theme of ["light", "dark"]) {
    test(`every view fits ${width} × ${HEIGHT} px in the ${theme} theme (screenshots, changes the window)`, async ({
      browser,
      home,
    }) => {
      await setWidth(browser, width, HEIGHT);
      await browser.execute((theme) => document.documentElement.setAttribute("data-theme", theme), theme);
      const faults = [];
      const narrow = await shown(browser, ".sidebar-rail");
      for (const [index, [view, open, ready]] of VIEWS.entries()) {
        if (NARROW_ONLY.has(view) && !narrow) continue;
        await open(browser);
        const element = await browser.$(ready);
        await element.waitForDisplayed({ timeout: 10_000, timeoutMsg: `the ${view} view did not show` });
        await settled(browser); // views fade in, the drawer slides out
        await measure(browser, view, faults);
        // The part that shows the view, such as the entry's side column below its text.
        await element.scrollIntoView({ block: "center" });
        await screenshot(browser, home, `${width}-${theme}-${String(index + 1).padStart(2, "0")}-${view}`);
        if (NARROW_ONLY.has(view)) await browser.keys("Escape");
      }
      assert.deepEqual(faults, []);
    }, { timeoutMs: 180_000 });
  }
}
