import { afterEach, describe, expect, it, vi } from "vitest";

import { fileService } from "./fileService";
import { argumentsOf, fakeHost, jsonReply } from "./hostTestDouble";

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

  it("sends an edit as its plan's line and then its new bytes, under the id to keep the result as", async () => {
    const calls = fakeHost(() => jsonReply(null));
    const bytes = (text: string) => new TextEncoder().encode(text);
    const pieces = [
      { from: 0, to: 6 },
      bytes("ç"),
      bytes("ab"),
      { from: 9, to: 12 },
      bytes(""),
      { from: 12, to: 14 },
      bytes("!"),
    ];
    await fileService.writeEdit("/a.fabulano", { id: "v1", length: 14 }, pieces, "v2");

    const [call] = calls;
    expect(call.name).toBe("fileService.writeEdit");
    expect(call.headers.get("Fabulanos-Keep-As")).toBe("v2");
    expect(decodeURIComponent(call.headers.get("Fabulanos-Path")!)).toBe("/a.fabulano");
    const body = new TextDecoder().decode(call.body);
    const lineEnd = body.indexOf("\n");
    expect(JSON.parse(body.slice(0, lineEnd))).toEqual({ base: "v1", length: 14, steps: [[0, 6], 4, [9, 12], [12, 14], 1] });
    expect(body.slice(lineEnd + 1)).toBe("çab!");
  });

  it("sends a write over a document with the id to keep it as and the id of the version it goes on from", async () => {
    const calls = fakeHost(() => jsonReply(null));
    await fileService.writeTextIfUnchanged("/a.fabulano", [new TextEncoder().encode("texto")], "v2", "v1");
    await fileService.writeTextIfUnchanged("/a.fabulano", [new TextEncoder().encode("texto")], "v3");
    expect(calls.map(({ headers }) => [headers.get("Fabulanos-Keep-As"), headers.get("Fabulanos-Seen-As")])).toEqual([
      ["v2", "v1"],
      ["v3", null],
    ]);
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
