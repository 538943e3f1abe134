import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { remote } from "webdriverio";
const { binary } = JSON.parse(readFileSync(join(resolve(process.argv[2]), "e2e", "settings.json"), "utf8"));
const port = 45124;
const home = mkdtempSync(join(tmpdir(), "fabulanos-bench-"));
const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], { env: { ...process.env, HOME: home }, stdio: ["ignore", "inherit", "inherit"] });
await new Promise((wait) => setTimeout(wait, 1000));
const browser = await remote({ hostname: "127.0.0.1", port, logLevel: "error", capabilities: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } });
try {
  await browser.waitUntil(() => browser.execute(() => document.readyState === "complete"));
  const t = await browser.execute(async () => {
    const call = (name, init) => fetch(`ipc://localhost/${name}`, { method: "POST", ...init });
    const json = (value) => ({ headers: { "Content-Type": "application/json" }, body: JSON.stringify(value) });
    const directory = await (await call("pathService.appDataDirectory", json({}))).json();
    const path = `${directory}/bench.bin`;
    await call("fileService.makeDirectory", json({ path: directory, recursive: true }));
    await call("fileService.writeBytes", { headers: { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path) }, body: new Uint8Array(5*1024*1024) });
    const s = performance.now();
    const r = await call("fileService.readBytes", json({ path }));
    const h = performance.now() - s;
    const reader = r.body.getReader(); const sizes = []; 
    for (;;) { const { done, value } = await reader.read(); if (done) break; sizes.push(value.length); }
    return { h, total: performance.now() - s, chunks: sizes.length, first: sizes.slice(0, 5), max: Math.max(...sizes) };
  });
  console.log(t);
} finally { await browser.deleteSession().catch(() => {}); driver.kill("SIGTERM"); }
