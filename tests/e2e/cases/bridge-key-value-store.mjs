import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { hostCall, relaunch } from "../host-call.mjs";

const store = { path: "preferences.json" };

test("a saved value survives a restart of the application", async ({ browser, settings }) => {
  assert.equal((await hostCall(browser, "keyValueStore.load", store)).ok, true);
  await hostCall(browser, "keyValueStore.set", { ...store, key: "bridgeProbe", value: ["/a/Ébano.fabulano"] });
  assert.deepEqual(await hostCall(browser, "keyValueStore.save", store), { ok: true, value: null });

  await relaunch(browser, settings);

  await hostCall(browser, "keyValueStore.load", store);
  assert.deepEqual(await hostCall(browser, "keyValueStore.get", { ...store, key: "bridgeProbe" }), {
    ok: true,
    value: ["/a/Ébano.fabulano"],
  });
  assert.deepEqual(await hostCall(browser, "keyValueStore.get", { ...store, key: "neverWritten" }), { ok: true, value: null });
});
