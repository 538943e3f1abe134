import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { skip, test } from "../harness.mjs";
import { dataPath, hostCall, hostWrite } from "../host-call.mjs";

test("writes and reads back text with accents", async ({ browser }) => {
  const path = await dataPath(browser, "Mundos/Ébano e coração.fabulano");
  const text = '{"name":"Ébano — “coração” de maçã ✓"}';
  assert.deepEqual(await hostCall(browser, "fileService.makeDirectory", { path: dirname(path), recursive: true }), {
    ok: true,
    value: null,
  });
  assert.deepEqual(await hostWrite(browser, "fileService.writeText", path, text), { ok: true, value: null });
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path }), { ok: true, value: text });
  assert.equal(readFileSync(path, "utf8"), text);
  assert.deepEqual(await hostCall(browser, "fileService.exists", { path }), { ok: true, value: true });
});

test("writes and reads back 1 MB of bytes", async ({ browser }) => {
  const path = await dataPath(browser, "capa.bin");
  const matched = await browser.execute(async (path) => {
    const bytes = new Uint8Array(1024 * 1024).map((_, index) => (index * 7 + (index >> 8)) % 256);
    const written = await fetch("ipc://localhost/fileService.writeBytes", {
      method: "POST",
      headers: { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path) },
      body: bytes,
    });
    const read = await fetch("ipc://localhost/fileService.readBytes", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ path }),
    });
    const back = new Uint8Array(await read.arrayBuffer());
    return written.ok && read.ok && back.length === bytes.length && back.every((value, index) => value === bytes[index]);
  }, path);
  assert.equal(matched, true);
  const onDisk = readFileSync(path);
  assert.equal(onDisk.length, 1024 * 1024);
  assert.equal(onDisk[1000], (1000 * 7 + (1000 >> 8)) % 256);
});

// Root ignores permission bits, so as root the directory is a read-only mount instead.
function makeReadOnlyDirectory(directory) {
  mkdirSync(directory, { recursive: true });
  if (process.getuid() !== 0) {
    // Read-only too: a writable document in a read-only folder is written in place.
    writeFileSync(`${directory}/mundo.fabulano`, "antigo");
    chmodSync(`${directory}/mundo.fabulano`, 0o444);
    chmodSync(directory, 0o555);
    return () => chmodSync(directory, 0o755);
  }
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=1m", "tmpfs", directory]);
  } catch {
    return undefined;
  }
  writeFileSync(`${directory}/mundo.fabulano`, "antigo");
  execFileSync("mount", ["-o", "remount,ro", directory]);
  return () => execFileSync("umount", [directory]);
}

test("a body sent in parts is written whole with its last part; a part out of order leaves the file as it was", async ({ browser }) => {
  const path = await dataPath(browser, "em-partes.bin");
  writeFileSync(path, "antigo");
  const expected = (index) => (index * 13 + (index >> 10)) % 256;
  const send = (upload, index, cut) =>
    browser.execute(
      async (path, upload, index, cut) => {
        const whole = new Uint8Array(cut.at(-1)).map((_, at) => (at * 13 + (at >> 10)) % 256);
        const response = await fetch("ipc://localhost/fileService.writeBytes", {
          method: "POST",
          headers: {
            "Content-Type": "application/octet-stream",
            "Fabulanos-Path": encodeURIComponent(path),
            "Fabulanos-Part": `${upload} ${index} ${cut.length - 1} ${whole.length}`,
          },
          body: whole.subarray(cut[index], cut[index + 1]),
        });
        return { status: response.status, value: await response.json() };
      },
      path,
      upload,
      index,
      cut,
    );
  const cut = [0, 2_000_000, 4_000_000, 5_000_000];
  const accepted = { status: 200, value: null };
  assert.deepEqual(await send("inteira", 0, cut), accepted);
  assert.deepEqual(await send("inteira", 1, cut), accepted);
  assert.equal(readFileSync(path, "utf8"), "antigo");
  assert.deepEqual(await send("inteira", 2, cut), accepted);
  const onDisk = readFileSync(path);
  assert.equal(onDisk.length, 5_000_000);
  assert.ok(onDisk.every((value, index) => value === expected(index)));

  writeFileSync(path, "antigo");
  assert.deepEqual(await send("fora-de-ordem", 0, cut), accepted);
  const skipped = await send("fora-de-ordem", 2, cut);
  assert.equal(skipped.status, 400);
  assert.match(skipped.value, /does not continue/);
  assert.equal(readFileSync(path, "utf8"), "antigo");
});

test("a write kept under an id is edited by the next; an edit of anything but the last kept write is refused, the file as it was", async ({ browser }) => {
  const path = await dataPath(browser, "editado.fabulano");
  const send = (name, keepAs, body) =>
    browser.execute(
      async (name, path, keepAs, body) => {
        const response = await fetch(`ipc://localhost/${name}`, {
          method: "POST",
          headers: { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path), "Fabulanos-Keep-As": keepAs },
          body,
        });
        return { status: response.status, value: await response.json() };
      },
      name,
      path,
      keepAs,
      body,
    );
  const edit = (base, length, steps, bytes) => `${JSON.stringify({ base, length, steps })}\n${bytes}`;
  const accepted = { status: 200, value: null };
  assert.deepEqual(await send("fileService.writeText", "v1", "alfa beta gama"), accepted);
  assert.deepEqual(await send("fileService.writeEdit", "v2", edit("v1", 14, [[0, 5], 5, [9, 14]], "delta")), accepted);
  assert.equal(readFileSync(path, "utf8"), "alfa delta gama");

  const refusals = [
    ["an edit of an older write", () => undefined, edit("v1", 14, [[0, 4]], "")],
    ["an edit of a file changed on disk", () => writeFileSync(path, "mudado por outro programa"), edit("v2", 15, [[0, 4]], "")],
  ];
  for (const [what, meanwhile, body] of refusals) {
    meanwhile();
    const before = readFileSync(path, "utf8");
    const refused = await send("fileService.writeEdit", "v3", body);
    assert.equal(refused.status, 400, what);
    assert.match(refused.value, /^edit refused: /, what);
    assert.equal(readFileSync(path, "utf8"), before, what);
  }
});

test("a document read under a keep id is edited by its first write; a file changed since the read is refused", async ({ browser }) => {
  const path = await dataPath(browser, "lido.fabulano");
  const call = (name, keepAs, headers, body) =>
    browser.execute(
      async (name, keepAs, headers, body) => {
        const response = await fetch(`ipc://localhost/${name}`, { method: "POST", headers: { ...headers, "Fabulanos-Keep-As": keepAs }, body });
        return { status: response.status, text: await response.text() };
      },
      name,
      keepAs,
      headers,
      body,
    );
  const read = (keepAs) => call("fileService.readText", keepAs, { "Content-Type": "application/json" }, JSON.stringify({ path }));
  const edit = (base, length, steps, bytes) =>
    call(
      "fileService.writeEdit",
      `${base}-editado`,
      { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path) },
      `${JSON.stringify({ base, length, steps })}\n${bytes}`,
    );
  const text = "maçã beta gama";
  const length = Buffer.byteLength(text);
  writeFileSync(path, text);
  assert.deepEqual(await read("lido"), { status: 200, text });
  assert.deepEqual(await edit("lido", length, [[0, 7], 5, [11, length]], "delta"), { status: 200, text: "null" });
  assert.equal(readFileSync(path, "utf8"), "maçã delta gama");

  writeFileSync(path, text);
  await read("antes");
  writeFileSync(path, "mudado por outro programa");
  const refused = await edit("antes", length, [[0, 7]], "");
  assert.equal(refused.status, 400);
  assert.match(JSON.parse(refused.text), /^edit refused: /);
  assert.equal(readFileSync(path, "utf8"), "mudado por outro programa");

  // The read's bytes read again ahead of the edit, as a save does while it makes the edit.
  writeFileSync(path, text);
  await read("adiante");
  const ahead = await call("fileService.readEditBaseAhead", "", { "Content-Type": "application/json" }, JSON.stringify({ path }));
  assert.deepEqual(ahead, { status: 200, text: "null" });
  assert.deepEqual(await edit("adiante", length, [[0, 7], 5, [11, length]], "delta"), { status: 200, text: "null" });
  assert.equal(readFileSync(path, "utf8"), "maçã delta gama");
});

test("a write into a read-only directory rejects and keeps the existing file", async ({ browser }) => {
  const path = await dataPath(browser, "somente-leitura/mundo.fabulano");
  const restore = makeReadOnlyDirectory(dirname(path));
  if (!restore) skip("running as root without permission to mount a read-only directory");
  try {
    const answer = await hostWrite(browser, "fileService.writeText", path, "novo");
    assert.equal(answer.ok, false);
    assert.match(answer.value, /Read-only file system|Permission denied/);
    assert.equal(readFileSync(path, "utf8"), "antigo");
  } finally {
    restore();
  }
});

// A read: it needs a file worker and nothing else, where a write would also wait for the disk.
test("a file read is answered at once while eight long books are built", async ({ browser }) => {
  const path = await dataPath(browser, "enquanto-constroi.txt");
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, "*");
  // Eight long books take a while on a busy machine: the script may run as long as they do.
  await browser.setTimeout({ script: 150_000 });
  const measured = await browser.executeAsync((path, done) => {
    const text = "palavra ".repeat(60).trim();
    const blocks = Array.from({ length: 12_000 }, () => ({ style: "body", spans: [{ text }] }));
    const page = { widthMm: 148, heightMm: 210, marginTopMm: 20, marginBottomMm: 20, marginInnerMm: 18, marginOuterMm: 18 };
    const spec = { title: "Longo", author: "", page, family: "serif", sizePt: 11, lineHeight: 1.4, runningHead: "", pageNumbers: true, blocks };
    const body = JSON.stringify({ spec });
    const started = performance.now();
    let firstBuilt = Infinity;
    const builds = Array.from({ length: 8 }, () =>
      fetch("ipc://localhost/build_pdf", { method: "POST", headers: { "Content-Type": "application/json" }, body })
        .then((response) => response.arrayBuffer())
        .then(() => {
          firstBuilt = Math.min(firstBuilt, performance.now() - started);
        }),
    );
    // The builds have their requests in by now.
    setTimeout(async () => {
      const asked = performance.now();
      const read = await fetch("ipc://localhost/fileService.readText", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ path }),
      });
      const text = await read.text();
      const readDone = performance.now() - started;
      await Promise.all(builds);
      done({ text, askedAt: asked - started, readDone, firstBuilt });
    }, 300);
  }, path).finally(() => browser.setTimeout({ script: 30_000 }));
  assert.equal(measured.text, "*");
  // Behind the builders the read would wait for the first book at least.
  assert.ok(measured.readDone < measured.firstBuilt, JSON.stringify(measured));
}, { timeoutMs: 180_000 });

test("rejects a name that is no command", async ({ browser }) => {
  assert.deepEqual(await hostCall(browser, "no_such_command"), {
    ok: false,
    value: "Command no_such_command not found",
  });
});

test("a page of another origin reaches nothing (leaves the application's page)", async ({ browser }) => {
  const path = await dataPath(browser, "estranho");
  await browser.url("about:blank");
  // A simple request, which no preflight stops: only the host's own check can refuse it.
  const outcome = await browser.execute(async (path) => {
    try {
      const response = await fetch("ipc://localhost/fileService.makeDirectory", {
        method: "POST",
        mode: "no-cors",
        body: JSON.stringify({ path, recursive: true }),
      });
      return `answered ${response.status}`;
    } catch {
      return "refused";
    }
  }, path);
  assert.ok(["refused", "answered 0"].includes(outcome), outcome);
  assert.equal(existsSync(path), false);
});
