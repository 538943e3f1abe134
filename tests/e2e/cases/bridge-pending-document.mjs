import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";

test("without a document, take_pending_file answers null", async ({ browser }) => {
  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: null });
});

test("a document named on the command line is taken once, then null (restarts the application)", async ({
  browser,
  settings,
}) => {
  const document = join(mkdtempSync(join(tmpdir(), "fabulanos-pending-")), "mundo.fabulano");
  writeFileSync(document, '{"schemaVersion":1}');
  await relaunch(browser, settings, "-v", document, "outro.fabulano");

  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: document });
  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: null });
  // Handed over means readable, although it lies outside the application's directories.
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: document }), {
    ok: true,
    value: '{"schemaVersion":1}',
  });
});
