import { afterEach, describe, expect, it, vi } from "vitest";

import { fileService } from "./fileService";
import { fakeHost, jsonReply } from "./hostTestDouble";
import { BODY_PART_BYTES } from "./hostTransport";
import { invokeHostBuilder } from "./invokeHostCommand";

afterEach(() => vi.unstubAllGlobals());

const PART = /^([0-9a-f-]+) (\d+) (\d+) (\d+)$/;

const bytesOf = (length: number) => Uint8Array.from({ length }, (_, index) => (index * 31 + (index >> 9)) % 256);

describe("a long request body", () => {
  it.each([
    ["a file write", (bytes: Uint8Array) => fileService.writeBytes("/livro.epub", bytes)],
    ["a builder's encoded arguments", (bytes: Uint8Array) => invokeHostBuilder("build_zip", bytes as Uint8Array<ArrayBuffer>)],
  ])("crosses as %s in parts of one upload, in order, that make the body whole", async (_, send) => {
    const calls = fakeHost(() => ({ contentType: "application/octet-stream", body: new Uint8Array([1]) }));
    const body = bytesOf(2 * BODY_PART_BYTES + 5);
    await send(body);

    expect(calls).toHaveLength(3);
    const parts = calls.map((call) => PART.exec(call.headers.get("Fabulanos-Part") ?? ""));
    expect(parts.map((part) => part?.slice(2))).toEqual([0, 1, 2].map((index) => [`${index}`, "3", `${body.length}`]));
    expect(new Set(parts.map((part) => part?.[1])).size).toBe(1);
    const joined = new Uint8Array(body.length);
    let at = 0;
    for (const call of calls) {
      joined.set(call.body, at);
      at += call.body.length;
    }
    expect(at).toBe(body.length);
    expect(Buffer.from(joined).equals(Buffer.from(body))).toBe(true);
    // Every part carries the call's own headers.
    expect(new Set(calls.map((call) => call.name)).size).toBe(1);
    expect(new Set(calls.map((call) => call.headers.get("Content-Type"))).size).toBe(1);
  });

  it("stops at a refused part and rejects with the host's text", async () => {
    const calls = fakeHost((call) => (call.headers.get("Fabulanos-Part")?.includes(" 1 ") ? jsonReply("disco cheio", 400) : jsonReply(null)));
    await expect(fileService.writeBytes("/livro.epub", bytesOf(3 * BODY_PART_BYTES))).rejects.toBe("disco cheio");
    expect(calls).toHaveLength(2);
  });

  it("is sent whole up to the part length", async () => {
    const calls = fakeHost(() => jsonReply(null));
    await fileService.writeBytes("/capa.png", bytesOf(BODY_PART_BYTES));
    expect(calls).toHaveLength(1);
    expect(calls[0].headers.get("Fabulanos-Part")).toBeNull();
  });
});
