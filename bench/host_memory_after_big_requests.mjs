// Benchmark of the memory the host gives back after big requests, in the real window: the host's
// resident memory before, right after three requests of about 100 MB each (build_zip of 100 MB of
// text that does not compress, answered as raw bytes; export_epub of one 100 MB chapter;
// fileService.writeText of 100 MB), and ten seconds later.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" sh tests/e2e/with-window-manager.sh \
//     node bench/host_memory_after_big_requests.mjs <build folder> [<build folder> ...]
//
// Each build folder's application is measured in turn, with the load average beside its figures.

import { readFileSync, readdirSync, readlinkSync, realpathSync } from "node:fs";
import { join, resolve } from "node:path";
import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const SIZE = 100 * 1024 * 1024;
const SETTLE_MS = 10_000;
const loadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

// The process running the build's binary (the driver starts one per session).
function hostProcess(binary) {
  const running = readdirSync("/proc").filter((name) => {
    try {
      return /^\d+$/.test(name) && readlinkSync(`/proc/${name}/exe`) === binary;
    } catch {
      return false;
    }
  });
  if (running.length !== 1) throw new Error(`expected one process of ${binary}, found ${running.length}`);
  return Number(running[0]);
}

const residentMb = (pid) => Number(/^VmRSS:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;

async function measure(buildFolder) {
  const { binary } = JSON.parse(readFileSync(join(resolve(buildFolder), "e2e", "settings.json"), "utf8"));
  const { browser, stop } = await startRealWindow(buildFolder, benchmarkHome());
  try {
    await browser.setTimeout({ script: 600_000 });
    const pid = hostProcess(realpathSync(binary));
    const before = residentMb(pid);
    const failures = await browser.execute(async (size) => {
      const call = (name, value) =>
        fetch(`ipc://localhost/${name}`, {
          method: "POST",
          headers: { "Content-Type": "application/json", Accept: "application/octet-stream" },
          body: JSON.stringify(value),
        });
      const text = "Era uma vez, longe daqui. ".repeat(size / 26);
      // Text that does not compress, so that build_zip's answer is about as big as its request.
      let seed = 2463534242;
      const noise = Array.from({ length: size }, () => {
        seed ^= seed << 13;
        seed ^= seed >>> 17;
        seed ^= seed << 5;
        return String.fromCharCode(33 + ((seed >>> 0) % 94));
      }).join("");
      const directory = await (await call("pathService.appDataDirectory", {})).json();
      await call("fileService.makeDirectory", { path: directory, recursive: true });
      const answers = [
        await call("build_zip", { entries: [{ name: "noise.txt", content: noise }] }),
        await call("export_epub", { title: "Longo", chapters: [{ title: "Um", xhtml: `<p>${text}</p>` }] }),
        await fetch("ipc://localhost/fileService.writeText", {
          method: "POST",
          headers: {
            "Content-Type": "application/octet-stream",
            "Fabulanos-Path": encodeURIComponent(`${directory}/long.txt`),
          },
          body: new TextEncoder().encode(text),
        }),
      ];
      const failed = [];
      for (const answer of answers) {
        await answer.arrayBuffer();
        if (!answer.ok) failed.push(answer.status);
      }
      return failed;
    }, SIZE);
    if (failures.length > 0) throw new Error(`requests failed: ${failures.join(", ")}`);
    const after = residentMb(pid);
    await new Promise((wait) => setTimeout(wait, SETTLE_MS));
    const settled = residentMb(pid);
    console.log(
      `${buildFolder}: host resident ${before.toFixed(0)} MB before, ${after.toFixed(0)} MB after three ` +
        `100 MB requests, ${settled.toFixed(0)} MB ${SETTLE_MS / 1000} s later (load average ${loadAverage()})`,
    );
  } finally {
    await stop();
  }
}

for (const buildFolder of process.argv.slice(2).length > 0 ? process.argv.slice(2) : ["build"]) {
  await measure(buildFolder);
}
