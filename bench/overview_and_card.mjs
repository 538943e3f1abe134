// Benchmark of the overview page and of share cards on the generated 400,000-word universe, in the real
// window:
//   overview: from Ctrl+Shift+H on an entry's page until the overview is in the page and one frame has
//   been drawn, coming back without a change and right after an edit of an entry's summary (world
//   statistics, suggestions and milestones computed afresh);
//   card: from the click on "Save image" until the card has been drawn at full size and encoded as PNG,
//   that is until the page asks the host for the save dialog (answered here as cancelled, so no native
//   dialog shows), in each of the three formats.
// For comparison on a loaded machine, two baselines from the same run: the same switch to the settings
// page, and a bare canvas of story size filled with a gradient and encoded as PNG.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
//     sh tests/e2e/with-window-manager.sh node bench/overview_and_card.mjs <build folder>
//
// Prints the median and the slowest of several rounds, with the load average. Targets: overview 200 ms,
// card 300 ms.

import { writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { startWithGeneratedUniverse } from "./realWindow.mjs";

const ROUNDS = 7;
const { browser, stop, home } = await startWithGeneratedUniverse(process.argv[2] ?? "build");

async function click(selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: 15_000 });
  await element.click();
}

// Milliseconds from the first key press or click after arming until `selector` matches and a frame
// has been drawn after it.
function armTiming(selector) {
  return browser.execute((selector) => {
    const timing = (window.benchTiming = {});
    const start = () => (timing.start ??= performance.now());
    window.addEventListener("keydown", start, { capture: true, once: true });
    window.addEventListener("click", start, { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (timing.start === undefined || document.querySelector(selector) === null) return;
      observer.disconnect();
      timing.inPage = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => (timing.end = performance.now())));
    });
    observer.observe(document, { subtree: true, childList: true });
  }, selector);
}

async function timing() {
  await browser.waitUntil(() => browser.execute(() => window.benchTiming.end !== undefined), {
    timeout: 20_000,
    interval: 20,
  });
  return browser.execute(() => window.benchTiming.end - window.benchTiming.start);
}

// Of the last timing: until the view was in the page, before the frame.
const inPage = () => browser.execute(() => window.benchTiming.inPage - window.benchTiming.start);

const report = (label, values) => {
  const sorted = [...values].sort((a, b) => a - b);
  console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms`);
};

try {
  await click(".consent-actions .form-button-primary");
  await click(".onboarding-skip");
  await (await browser.$(".welcome-panel")).waitForDisplayed({ timeout: 30_000 });

  const overview = [];
  const settings = [];
  const overviewInPage = [];
  const afterEdit = [];
  const settingsInPage = [];
  for (let round = 0; round < ROUNDS; round++) {
    await click(".entity-row");
    await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 10_000 });
    await armTiming(".welcome-panel");
    await browser.keys(["Control", "Shift", "h"]);
    overview.push(await timing());
    overviewInPage.push(await inPage());

    // Once more after an edit, so that the figures are computed afresh.
    await click(".entity-row");
    await (await browser.$(".entity-summary-input")).setValue(`Resumo ${round}`);
    await armTiming(".welcome-panel");
    await browser.keys(["Control", "Shift", "h"]);
    afterEdit.push(await timing());

    await click(".entity-row");
    await (await browser.$(".entity-page")).waitForDisplayed({ timeout: 10_000 });
    await armTiming(".settings-form");
    await click(".sidebar-footer .sidebar-search-button");
    settings.push(await timing());
    settingsInPage.push(await inPage());
  }
  await browser.keys(["Control", "Shift", "h"]);

  const bareCanvas = await browser.execute(async (rounds) => {
    const timings = [];
    for (let round = 0; round < rounds; round++) {
      const start = performance.now();
      const canvas = document.createElement("canvas");
      canvas.width = 1080;
      canvas.height = 1920;
      const context = canvas.getContext("2d");
      const gradient = context.createLinearGradient(0, 0, 1080, 1920);
      gradient.addColorStop(0, "#efe9de");
      gradient.addColorStop(1, "#e2d6b8");
      context.fillStyle = gradient;
      context.fillRect(0, 0, 1080, 1920);
      await new Promise((done) => canvas.toBlob(done, "image/png"));
      timings.push(performance.now() - start);
    }
    return timings;
  }, ROUNDS);

  // The page's host calls go through fetch: the save dialog's call marks the end of drawing and
  // encoding, and is answered as cancelled.
  await browser.execute(() => {
    const hostFetch = window.fetch;
    window.fetch = (url, init) => {
      if (String(url).endsWith("/dialogService.save")) {
        window.benchTiming.end = performance.now();
        return Promise.resolve(new Response("null", { headers: { "Content-Type": "application/json" } }));
      }
      return hostFetch(url, init);
    };
  });
  await click(".welcome-milestone-share");
  const cards = { story: [], portrait: [], post: [] };
  for (const [index, format] of Object.keys(cards).entries()) {
    // The first row of pills holds the formats, in this order.
    await browser.execute((index) => document.querySelector(".share-option-row").children[index].click(), index);
    for (let round = 0; round < ROUNDS; round++) {
      await browser.execute(() => {
        const timing = (window.benchTiming = {});
        window.addEventListener("click", () => (timing.start = performance.now()), { capture: true, once: true });
      });
      await click(".share-card-controls .form-button-primary:not([disabled])");
      cards[format].push(await timing());
    }
  }

  console.log(`load average ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  report("overview of 400,000 words", overview);
  report("  of which until in the page", overviewInPage);
  report("overview right after an edit of an entry", afterEdit);
  report("baseline: settings page", settings);
  report("  of which until in the page", settingsInPage);
  report("baseline: bare story-size canvas, gradient and PNG", bareCanvas);
  for (const [format, values] of Object.entries(cards)) report(`card drawn and encoded, ${format}`, values);
} catch (error) {
  writeFileSync(join(home, "failure.png"), Buffer.from(await browser.takeScreenshot(), "base64"));
  console.log(`screenshot of the failure: ${join(home, "failure.png")}`);
  throw error;
} finally {
  await stop();
}
