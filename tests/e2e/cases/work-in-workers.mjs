import assert from "node:assert/strict";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { runnerImport } from "vite";
import { test } from "../harness.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, openFirstWorldFile } from "../page.mjs";

// The work that would hold the page (the map's layout, a save's version snapshot, the cover and the map picture of a book) runs in
// workers in the real window: each worker starts, and the console never says that the page did the work.
const root = fileURLToPath(new URL("../../..", import.meta.url));
const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

// Two entries that know each other, and a book whose EPUB carries the connection map.
async function world() {
  const [{ testEntity, testUniverse }, { serializeDocumentFile }, { defaultPublishSettings }] = await Promise.all([
    load("ui/features/universe/testUniverse.ts"),
    load("ui/features/document-file/model.ts"),
    load("ui/features/publishing/model/defaultPublishSettings.ts"),
  ]);
  const publish = defaultPublishSettings();
  publish.epub.includeConnectionMap = true;
  const entities = [
    testEntity("marina", "Marina Luz", { relations: [{ id: "r1", targetEntityId: "tomas", label: "irmã de" }] }),
    testEntity("tomas", "Tomás Ferreira"),
  ];
  return serializeDocumentFile(testUniverse({ name: "Porto Azul", entities, publish }));
}

// The workers the page starts from now on, by their script's file name, and what it warns of.
function watchWorkers(browser) {
  return browser.execute(() => {
    window.workWatch = { started: [], warnings: [] };
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
      constructor(url, options) {
        super(url, options);
        window.workWatch.started.push(String(url).split("/").at(-1));
      }
    };
    const warn = console.warn.bind(console);
    console.warn = (...words) => {
      window.workWatch.warnings.push(words.map(String).join(" "));
      warn(...words);
    };
  });
}

async function assertInWorker(browser, script) {
  await browser.waitUntil(() => browser.execute((script) => window.workWatch.started.some((name) => name.startsWith(script)), script), {
    timeout: 10_000,
    timeoutMsg: `no ${script} started`,
  });
  const { warnings } = await browser.execute(() => window.workWatch);
  assert.deepEqual(warnings.filter((warning) => /worker/i.test(warning)), []);
}

test("a world with two entries, its workers watched", async ({ browser, home }) => {
  const path = join(home, "porto.fabulano");
  writeFileSync(path, await world());
  // Watched from before the world opens: a worker may be started ahead, once the page is idle after it opened.
  await watchWorkers(browser);
  await openFirstWorldFile(browser, path);
});

test("the map is laid out in a worker", async ({ browser }) => {
  await click(browser, ".sidebar-footer .sidebar-nav-link:nth-child(1)");
  await browser.waitUntil(() => browser.execute(() => document.querySelectorAll(".map-node").length === 2), {
    timeout: 10_000,
    timeoutMsg: "the map did not draw its two entries",
  });
  await assertInWorker(browser, "mapLayoutWorker");
});

// The page's own native deflate of a text short enough to go in one piece, in Base64.
const deflatedInPage = (browser, text) =>
  browser.executeAsync(async (text, done) => {
    const stream = new CompressionStream("deflate");
    const compressed = new Response(stream.readable).arrayBuffer();
    const writer = stream.writable.getWriter();
    await writer.write(new TextEncoder().encode(text));
    await writer.close();
    done(new Uint8Array(await compressed).toBase64());
  }, text);

test("a save's version snapshot is compressed in a worker, into the bytes the page writes", async ({ browser, home }) => {
  const path = join(home, "porto.fabulano");
  await browser.keys(["Control", "s"]);
  const saved = () => JSON.parse(readFileSync(path, "utf8")).universe.versionSnapshots ?? [];
  await browser.waitUntil(() => saved().length === 1, { timeout: 10_000, timeoutMsg: "the save wrote no version snapshot" });
  await assertInWorker(browser, "snapshotDataWorker");
  const [{ data }] = saved();
  assert.equal(data, await deflatedInPage(browser, inflateSync(Buffer.from(data, "base64")).toString("utf8")));
});

test("a later save's snapshot is made by the same worker, and an unchanged save leaves the file byte for byte as it was", async ({ browser, home }) => {
  const path = join(home, "porto.fabulano");
  const before = readFileSync(path);
  const { mtimeMs } = statSync(path);
  await browser.keys(["Control", "s"]);
  await browser.waitUntil(() => statSync(path).mtimeMs !== mtimeMs, { timeout: 10_000, timeoutMsg: "the save wrote nothing" });
  assert.ok(readFileSync(path).equals(before), "the unchanged save changed the file");
  const { started, warnings } = await browser.execute(() => window.workWatch);
  assert.equal(started.filter((name) => name.startsWith("snapshotDataWorker")).length, 1);
  assert.deepEqual(warnings.filter((warning) => /worker/i.test(warning)), []);
});

test("an EPUB's cover and map picture are drawn in workers", async ({ browser, home }) => {
  const path = join(home, "porto.epub");
  await click(browser, ".top-bar-search:first-of-type");
  await click(browser, ".publish-rail-item:nth-child(4)");
  await click(browser, ".publish-format-card:nth-child(1)");
  await click(browser, ".publish-export");
  await pickInFileDialog(path);
  await browser.waitUntil(() => existsSync(path), { timeout: 30_000, timeoutMsg: `${path} was not written` });
  await assertInWorker(browser, "coverPictureWorker");
  await assertInWorker(browser, "mapPictureWorker");
});
