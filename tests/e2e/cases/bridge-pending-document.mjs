import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";

const run = promisify(execFile);

// The front end opens the document it takes; a document that is no universe makes it show its
// open error box, which is how the test sees that the path reached the page.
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
  throw new Error("the front end never tried to open the document");
}

test("without a document, take_pending_file answers null", async ({ browser }) => {
  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: null });
});

test("a document named on the command line reaches the page once, then null (restarts the application)", async ({
  browser,
  settings,
}) => {
  const document = join(mkdtempSync(join(tmpdir(), "fabulanos-pending-")), "mundo.fabulano");
  writeFileSync(document, "não é um universo");
  await relaunch(browser, settings, "-v", document, "outro.fabulano");

  await closeErrorBox();
  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: null });
  // Handed over means readable, although it lies outside the application's directories.
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: document }), {
    ok: true,
    value: "não é um universo",
  });
});
