// Front-end modules the shipped page does not expose, bundled on the fly and run inside the real window,
// so a case or a benchmark can drive them against the real host. The entry sets what it offers on
// globalThis.

import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

// One script of the entry and everything it imports.
export async function pageBundle(entry) {
  const output = await build({
    configFile: false,
    root,
    logLevel: "warn",
    // Library builds leave this to the consumer; the page has no process object.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      assetsInlineLimit: 0,
      lib: { entry: resolve(root, entry), formats: ["iife"], name: "pageModules", fileName: "page-modules" },
    },
  });
  const results = Array.isArray(output) ? output : [output];
  const chunk = results.flatMap((result) => result.output).find((file) => file.type === "chunk");
  return chunk.code;
}

// Runs the bundle in the page; its globals stay there until the page reloads.
export async function loadIntoPage(browser, code) {
  await browser.execute(`${code}\nreturn true;`);
}
