import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { needs, test } from "../harness.mjs";
import { hostCall } from "../host-call.mjs";

test("a second launch hands its first document to the running window and exits 0", async ({ browser, settings }) => {
  needs(process.env.DBUS_SESSION_BUS_ADDRESS, "a session bus (run under dbus-run-session)");
  await browser.execute(() => {
    window.receivedDocuments = [];
    window.__fabulanosHost.events.addEventListener("open-universe-file", (event) =>
      window.receivedDocuments.push(event.detail),
    );
  });
  assert.equal((await hostCall(browser, "eventService.listen", { event: "open-universe-file" })).ok, true);

  const later = spawnSync(settings.binary, ["x.fabulano", "y.fabulano"], { timeout: 20_000 });
  assert.equal(later.status, 0, `the later launch ended with ${later.status ?? later.signal}`);

  await browser.waitUntil(() => browser.execute(() => window.receivedDocuments.length > 0), {
    timeout: 5_000,
    timeoutMsg: "no open-universe-file event arrived",
  });
  await new Promise((settle) => setTimeout(settle, 300));
  assert.deepEqual(await browser.execute(() => window.receivedDocuments), ["x.fabulano"]);
});
