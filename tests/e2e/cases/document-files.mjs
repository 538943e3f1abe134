import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { build } from "vite";
import { test } from "../harness.mjs";

// The entry page does not load the document files yet, so this case bundles them with the generated
// benchmark universe into one script and runs it inside the real window, against the real host.
const root = fileURLToPath(new URL("../../..", import.meta.url));
const run = promisify(execFile);

async function bundleDocumentFiles() {
  const [output] = await build({
    configFile: false,
    logLevel: "silent",
    root,
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      lib: { entry: `${root}bench/ui/documentFilesInPage.ts`, formats: ["iife"], name: "documentFilesInPage" },
    },
  });
  return `${output.output[0].code}\nwindow.documentFiles = documentFilesInPage.documentFiles;`;
}

async function closeErrorBox() {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const found = await run("xdotool", ["search", "--onlyvisible", "--name", "^Erro$"]).catch(() => ({ stdout: "" }));
    const id = found.stdout.trim().split("\n")[0];
    if (id) {
      await run("xdotool", ["windowactivate", "--sync", id, "key", "Return"]);
      return;
    }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  throw new Error("no error box showed");
}

test("saves the 400,000-word universe and reopens it unchanged", async ({ browser }) => {
  await browser.execute(await bundleDocumentFiles());
  const result = await browser.execute(() => window.documentFiles.saveAndReopen("benchmark.fabulano"));
  console.log(
    `        save ${result.saveMs.toFixed(0)} ms, reopen ${result.reopenMs.toFixed(0)} ms, ` +
      `${(result.characters / 1e6).toFixed(1)} million characters; steps (ms) ` +
      Object.entries(result.steps).map(([step, ms]) => `${step.replace(/Ms$/, "")} ${ms.toFixed(0)}`).join(", "),
  );
  assert.equal(result.sameUniverse, true);
  assert.match(result.filePath, /\/benchmark\.fabulano$/);
  assert.equal(result.isDirty, false);
});

test("a broken file shows the open error box, and the application keeps working", async ({ browser }) => {
  const opening = browser.execute(() =>
    window.documentFiles.openBroken("broken.fabulano", JSON.stringify({ schemaVersion: 1, universe: { id: "x" } })),
  );
  const [opened] = await Promise.all([opening, closeErrorBox()]);
  assert.equal(opened, false);
  const state = await browser.execute(() => window.documentFiles.state());
  assert.match(state.filePath, /\/benchmark\.fabulano$/);
  assert.equal(state.name, "Atlas");
});
