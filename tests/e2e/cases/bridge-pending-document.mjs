import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";
import { answerNativeBox } from "../native-dialogs.mjs";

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

  // The front end opens the document it takes; one that is no universe makes it show its open
  // error box (titled in the interface's language), which is how the test sees the path arrive.
  await answerNativeBox("^(Erro|Error)$", "the front end never tried to open the document");
  assert.deepEqual(await hostCall(browser, "take_pending_file"), { ok: true, value: null });
  // Handed over means readable, although it lies outside the application's directories.
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: document }), {
    ok: true,
    value: "não é um universo",
  });
});
