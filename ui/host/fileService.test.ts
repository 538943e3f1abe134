import { afterEach, describe, expect, it, vi } from "vitest";

import { fileService } from "./fileService";
import { argumentsOf, fakeHost, jsonReply } from "./hostTestDouble";
import { PIECE_BYTES } from "./hostTransport";

afterEach(() => vi.unstubAllGlobals());

describe("fileService", () => {
  it("sends writes as raw bytes with the target path percent-encoded in a header", async () => {
    const calls = fakeHost(() => jsonReply(null));
    const path = "/home/ana/Mundos/Ébano 100%\n.fabulano";
    await fileService.writeText(path, "coração");
    await fileService.writeBytes(path, new Uint8Array([0, 255, 10]));

    expect(calls.map((call) => call.name)).toEqual(["fileService.writeText", "fileService.writeBytes"]);
    for (const call of calls) {
      expect(decodeURIComponent(call.headers.get("Fabulanos-Path")!)).toBe(path);
      expect(call.headers.get("Content-Type")).toBe("application/octet-stream");
    }
    expect(new TextDecoder().decode(calls[0].body)).toBe("coração");
    expect([...calls[1].body]).toEqual([0, 255, 10]);
  });

  // Parts of every size around a piece's: small ones joined, one longer than a piece cut, the last piece short.
  const partsOf = (sizes: number[]) =>
    sizes.map((size, index) => {
      const part = new Uint8Array(size);
      for (let at = 0; at < size; at++) part[at] = (index * 31 + at) % 251;
      return part;
    });
  const joinedBytes = (parts: Uint8Array[]) => Buffer.concat(parts);

  it.each([
    ["one small part", [10]],
    ["small parts that fill a piece exactly", [PIECE_BYTES / 2, PIECE_BYTES / 2]],
    ["parts across pieces, one longer than two", [700, PIECE_BYTES - 100, 2 * PIECE_BYTES + 5, 3, 0, 40]],
  ])("writes %s in pieces that the host is told where in the file they start", async (_, sizes) => {
    const calls = fakeHost(() => jsonReply(null));
    const parts = partsOf(sizes);
    await fileService.writeText("/a.fabulano", parts);

    const total = sizes.reduce((sum, size) => sum + size, 0);
    const names = calls.map((call) => call.name);
    expect(names.at(-1)).toBe("fileService.writeText");
    expect(names.slice(0, -1).every((name) => name === "fileService.writePart")).toBe(true);
    let offset = 0;
    for (const call of calls) {
      expect(decodeURIComponent(call.headers.get("Fabulanos-Path")!)).toBe("/a.fabulano");
      expect(call.headers.get("Fabulanos-Part-Offset")).toBe(String(offset));
      expect(call.body.length).toBeLessThanOrEqual(PIECE_BYTES);
      offset += call.body.length;
    }
    expect(offset).toBe(total);
    expect(calls.length).toBe(Math.max(1, Math.ceil(total / PIECE_BYTES)));
    expect(joinedBytes(calls.map((call) => call.body)).equals(joinedBytes(parts))).toBe(true);
  });

  it("sends nothing after a piece the host refused, so that the file is never written from some of them", async () => {
    const calls = fakeHost(() => (calls.length === 2 ? jsonReply("out of memory", 500) : jsonReply(null)));
    await expect(fileService.writeText("/a.fabulano", partsOf([3 * PIECE_BYTES]))).rejects.toBe("out of memory");
    expect(calls.map((call) => call.name)).toEqual(["fileService.writePart", "fileService.writePart"]);
  });

  it("turns each kind of answer into its value", async () => {
    fakeHost((call) => {
      if (call.name === "fileService.readBytes") {
        return { contentType: "application/octet-stream", body: new Uint8Array([1, 2, 3]) };
      }
      if (call.name === "fileService.readText") return { contentType: "text/plain; charset=utf-8", body: "olá" };
      return jsonReply(true);
    });
    const bytes = await fileService.readBytes("/a.png");
    expect(bytes).toBeInstanceOf(Uint8Array);
    expect([...bytes]).toEqual([1, 2, 3]);
    expect(await fileService.readText("/a.txt")).toBe("olá");
    expect(await fileService.exists("/a.txt")).toBe(true);
  });

  it("asks for a text deflated and reads it inflated", async () => {
    const text = "coração ".repeat(10_000);
    const deflated = new Uint8Array(await new Response(new Response(text).body!.pipeThrough(new CompressionStream("deflate"))).arrayBuffer());
    const calls = fakeHost(() => ({ contentType: "text/plain; charset=utf-8", body: deflated, headers: { "Fabulanos-Encoding": "deflate" } }));
    expect(await fileService.readText("/a.fabulano")).toBe(text);
    expect(calls[0].headers.get("Fabulanos-Accept-Encoding")).toBe("deflate");
    fakeHost(() => ({ contentType: "text/plain; charset=utf-8", body: "olá" }));
    expect(await fileService.readText("/b.txt")).toBe("olá");
  });

  it("rejects with the host's error text itself", async () => {
    fakeHost(() => jsonReply("forbidden path: /etc/passwd", 400));
    await expect(fileService.readText("/etc/passwd")).rejects.toBe("forbidden path: /etc/passwd");
  });

  it("names the arguments as the host reads them", async () => {
    const calls = fakeHost(() => jsonReply(null));
    await fileService.makeDirectory("/data/x", { recursive: true });
    await fileService.remove("/data/x/a");
    expect(calls.map(argumentsOf)).toEqual([{ path: "/data/x", recursive: true }, { path: "/data/x/a" }]);
  });
});
