import assert from "node:assert/strict";
import { test } from "../harness.mjs";

test("has the title Fabulanos and the document language pt-BR", async ({ browser }) => {
  assert.equal(await browser.getUrl(), "app://localhost/index.html");
  assert.equal(await browser.getTitle(), "Fabulanos");
  assert.equal(await browser.execute(() => document.documentElement.lang), "pt-BR");
});

test("loads its entry module from /assets/ and runs it under the policy", async ({ browser }) => {
  assert.ok(await browser.execute(() => document.getElementById("root")?.childElementCount > 0), "nothing rendered");

  const loaded = await browser.execute(async () => {
    const source = document.querySelector('script[type="module"]')?.getAttribute("src") ?? "";
    const response = await fetch(source);
    return {
      source,
      status: response.status,
      type: response.headers.get("Content-Type"),
      length: (await response.text()).length,
    };
  });
  assert.match(loaded.source, /^\/assets\/index-[\w-]{8}\.js$/);
  assert.equal(loaded.status, 200);
  assert.equal(loaded.type, "text/javascript");
  assert.ok(loaded.length > 0);
});
