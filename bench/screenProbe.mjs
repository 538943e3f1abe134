// The screen probe of bench/screen_probe.c, compiled for this run and driven one command a line.

import { execFileSync, spawn } from "node:child_process";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { benchmarkHome } from "./realWindow.mjs";

/** Starts the probe: `ask(command, answers)` resolves to its next `answers` lines; `stop` ends it. */
export function startProbe() {
  const folder = benchmarkHome();
  const binary = join(folder, "screen_probe");
  const source = fileURLToPath(new URL("screen_probe.c", import.meta.url));
  execFileSync("cc", ["-O2", "-o", binary, source, "-lX11", "-lXtst"]);
  const child = spawn(binary, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const ask = async (command, answers) => {
    child.stdin.write(`${command}\n`);
    const replies = [];
    for (let index = 0; index < answers; index++) replies.push((await lines.next()).value);
    return replies;
  };
  return { ask, stop: () => child.stdin.end() };
}
