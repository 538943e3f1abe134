import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { hostCall } from "../host-call.mjs";

// Posts `body` as the JSON text of a call, unchanged. Resolves to { status, text }.
function postText(browser, name, body) {
  return browser.execute(
    async (name, body) => {
      const response = await fetch(`ipc://localhost/${name}`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body,
      });
      return { status: response.status, text: await response.text() };
    },
    name,
    body,
  );
}

test("requests nested too deeply are refused briefly and the window lives on", async ({ browser }) => {
  const arrays = "[".repeat(30_000);
  const cases = [
    { name: "build_pdf", body: `{"spec":${arrays}`, key: "spec", offset: 1031 },
    { name: "build_zip", body: `{"entries":${arrays}`, key: "entries", offset: 1034 },
    { name: "export_epub", body: `{"title":${arrays}`, key: "title", offset: 1032 },
  ];
  for (const { name, body, key, offset } of cases) {
    const answer = await postText(browser, name, body);
    assert.equal(answer.status, 400, name);
    assert.equal(
      JSON.parse(answer.text),
      `invalid args \`${key}\` for command \`${name}\`: The JSON document has an improper structure: missing or ` +
        `superfluous commas, braces, missing keys, etc.: nested deeper than 1024 levels at byte ${offset}`,
      name,
    );
  }

  const deepValue = "[".repeat(200_000) + "]".repeat(200_000);
  const stored = await postText(browser, "keyValueStore.set", `{"path":"preferences.json","key":"deep","value":${deepValue}}`);
  assert.deepEqual(stored, {
    status: 400,
    text: JSON.stringify("invalid args for command `keyValueStore.set`: nested deeper than 1024 levels"),
  });

  assert.deepEqual(await hostCall(browser, "build_zip", { entries: [] }), {
    ok: true,
    value: [80, 75, 5, 6, ...new Array(18).fill(0)],
  });
});
