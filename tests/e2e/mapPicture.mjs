// Picture functions of the page (the connection map's, the cover's), bundled on their own so that a case or
// a benchmark can run them in the real page (its 2D canvas, fonts and PNG encoder) without reaching into the
// application's chunks.
import { fileURLToPath } from "node:url";
import { build } from "vite";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Resolves to a script that defines `window[name]` with the functions of `entry` (a path from the root).
export async function bundleForPage(entry, name = "connectionMap") {
  const [output] = await build({
    configFile: false,
    logLevel: "silent",
    root,
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      lib: { entry: `${root}/${entry}`, formats: ["iife"], name, fileName: name },
    },
  });
  return `${output.output[0].code}\nwindow.${name} = ${name};`;
}
