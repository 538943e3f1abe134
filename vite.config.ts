/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// Build settings reach the front end as import.meta.env constants. The CMake build passes them in
// the environment; a plain `npx vite build` or `npx vitest` takes the defaults of cmake/settings.cmake.
const SETTINGS = ["FABULANOS_SITE_HOST", "FABULANOS_USAGE_HOST", "FABULANOS_USAGE_KEY", "FABULANOS_UPDATE_HOST"];

const cmakeSettings = readFileSync(new URL("./cmake/settings.cmake", import.meta.url), "utf8");

function defaultSetting(name: string): string {
  const fallback = new RegExp(`^set\\(${name} "([^"]*)" CACHE`, "m").exec(cmakeSettings);
  if (!fallback) throw new Error(`cmake/settings.cmake has no default for ${name}`);
  return fallback[1];
}

function buildSetting(name: string): string {
  return process.env[name] || defaultSetting(name);
}

const settingDefines = {
  ...Object.fromEntries(SETTINGS.map((name) => [`import.meta.env.${name}`, JSON.stringify(buildSetting(name))])),
  // A build left with the placeholder key sends no usage report at all.
  "import.meta.env.FABULANOS_USAGE_KEY_PLACEHOLDER": JSON.stringify(defaultSetting("FABULANOS_USAGE_KEY")),
};

// Modules every view needs get chunks of their own, preloaded by index.html. Libraries the first
// screen uses go to a vendor chunk, so the named chunks import only downwards (no import cycles
// with the entry); a higher priority keeps a module in its own chunk when another group's modules
// depend on it.
function namedChunk(name: string, folder: string, priority: number) {
  return { name, priority, test: new RegExp(`[\\\\/]ui[\\\\/]${folder.replace("/", "[\\\\/]")}[\\\\/]`) };
}

export default defineConfig({
  root: "ui",
  base: "/",
  plugins: [react()],
  define: settingDefines,
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    // Fonts and pictures stay files under /assets/ rather than data: URLs inside the style sheet.
    assetsInlineLimit: 0,
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [
            { name: "vendor", test: /[\\/]node_modules[\\/]/, tags: ["$initial"], priority: 4 },
            namedChunk("core", "host", 3),
            namedChunk("dictionaries", "i18n", 2),
            namedChunk("universeStore", "features/universe", 1),
          ],
        },
      },
    },
  },
  test: {
    root: ".",
    include: ["ui/**/*.test.{ts,tsx}"],
    // A bound on a whole test, as ui/waitBound.ts sets one on each of its waits: it holds on a
    // machine loaded to three times its cores.
    testTimeout: 60_000,
    environment: "jsdom",
    setupFiles: ["ui/waitBound.ts"],
  },
});
