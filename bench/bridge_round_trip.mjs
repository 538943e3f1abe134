// Benchmark of the command bridge with 5 MB of bytes each way, in the real window:
//   host -> page: fileService.readBytes of a 5 MB file, until the page holds the bytes;
//   page -> disk: fileService.writeBytes of 5 MB, until the host has the file durably on disk;
//   and, for comparison, a builder's answer of about 5 MB, which crosses as a JSON array of numbers
//   (build_zip of text that does not compress; the time includes building the archive).
//
//   dbus-run-session -- xvfb-run -a node bench/bridge_round_trip.mjs <build folder>
//
// Prints the median and the slowest of several rounds for each direction. Target: under 300 ms.

import { benchmarkHome, startRealWindow } from "./realWindow.mjs";

const ROUNDS = 7;
const SIZE = 5 * 1024 * 1024;

const { browser, stop } = await startRealWindow(process.argv[2] ?? "build", benchmarkHome());

try {
  const timings = await browser.execute(
    async (rounds, size) => {
      const call = (name, init) => fetch(`ipc://localhost/${name}`, { method: "POST", ...init });
      const json = (value) => ({ headers: { "Content-Type": "application/json" }, body: JSON.stringify(value) });
      const directory = await (await call("pathService.appDataDirectory", json({}))).json();
      const path = `${directory}/bench.bin`;
      await call("fileService.makeDirectory", json({ path: directory, recursive: true }));
      const bytes = new Uint8Array(size).map((_, index) => index % 251);
      const write = () =>
        call("fileService.writeBytes", {
          headers: { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path) },
          body: bytes,
        });
      const toDisk = [];
      const toPage = [];
      const builderToPage = [];
      let seed = 2463534242;
      const noise = Array.from({ length: size }, () => {
        seed ^= seed << 13;
        seed ^= seed >>> 17;
        seed ^= seed << 5;
        return String.fromCharCode(33 + ((seed >>> 0) % 94));
      }).join("");
      let builderBytes = 0;
      for (let round = 0; round < rounds; round++) {
        let start = performance.now();
        const written = await write();
        if (!written.ok) throw new Error(await written.text());
        toDisk.push(performance.now() - start);

        start = performance.now();
        const read = new Uint8Array(await (await call("fileService.readBytes", json({ path }))).arrayBuffer());
        toPage.push(performance.now() - start);
        if (read.length !== size || read[size - 1] !== (size - 1) % 251) throw new Error("bytes differ");

        start = performance.now();
        const built = await call("build_zip", json({ entries: [{ name: "noise.txt", content: noise }] }));
        if (!built.ok) throw new Error(await built.json());
        const archive = Uint8Array.from(await built.json());
        builderToPage.push(performance.now() - start);
        builderBytes = archive.length;
      }
      return { toPage, toDisk, builderToPage, builderBytes };
    },
    ROUNDS,
    SIZE,
  );
  const report = (label, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(`${label}: median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted.at(-1).toFixed(0)} ms`);
  };
  report("5 MB host -> page (readBytes)", timings.toPage);
  report("5 MB page -> disk (writeBytes)", timings.toDisk);
  report(`${(timings.builderBytes / 1048576).toFixed(1)} MB builder answer as JSON array (build_zip)`, timings.builderToPage);
} finally {
  await stop();
}
