import { afterEach, describe, expect, it, vi } from "vitest";

import { fileService } from "./fileService";
import { fakeHost, jsonReply, type RecordedCall } from "./hostTestDouble";
import { BODY_PART_BYTES } from "./hostTransport";
import { invokeHostBuilder } from "./invokeHostCommand";

afterEach(() => vi.unstubAllGlobals());

const PART = /^([0-9a-f-]+) (\d+) (\d+) (\d+)$/;

// Parts of every size around a piece's: small ones joined, one longer than a piece cut, the last piece short.
const partsOf = (sizes: number[]) =>
  sizes.map((size, index) => {
    const part = new Uint8Array(size);
    for (let at = 0; at < size; at++) part[at] = (index * 31 + at) % 251;
    return part;
  });
const joinedBytes = (parts: Uint8Array[]) => Buffer.concat(parts);

// The pieces the host received: one upload, numbered in order, each naming the count and the whole length.
function expectOneUploadInOrder(calls: RecordedCall[], total: number) {
  expect(calls.length).toBe(Math.ceil(total / BODY_PART_BYTES));
  const pieces = calls.map((call) => PART.exec(call.headers.get("Fabulanos-Part") ?? ""));
  expect(pieces.map((piece) => piece?.slice(2))).toEqual(calls.map((_, index) => [`${index}`, `${calls.length}`, `${total}`]));
  expect(new Set(pieces.map((piece) => piece?.[1])).size).toBe(1);
  for (const call of calls) expect(call.body.length).toBeLessThanOrEqual(BODY_PART_BYTES);
}

describe("a request body", () => {
  it.each([
    ["one small part", [10]],
    ["small parts that fill a piece exactly", [BODY_PART_BYTES / 2, BODY_PART_BYTES / 2]],
    ["parts across pieces, one longer than two", [700, BODY_PART_BYTES - 100, 2 * BODY_PART_BYTES + 5, 3, 0, 40]],
  ])("written from %s crosses whole, or in pieces of one upload that make it whole", async (_, sizes) => {
    const calls = fakeHost(() => jsonReply(null));
    const parts = partsOf(sizes);
    await fileService.writeText("/a.fabulano", parts);

    const total = sizes.reduce((sum, size) => sum + size, 0);
    for (const call of calls) {
      expect(call.name).toBe("fileService.writeText");
      expect(decodeURIComponent(call.headers.get("Fabulanos-Path")!)).toBe("/a.fabulano");
    }
    if (total <= BODY_PART_BYTES) {
      expect(calls).toHaveLength(1);
      expect(calls[0].headers.get("Fabulanos-Part")).toBeNull();
    } else {
      expectOneUploadInOrder(calls, total);
    }
    expect(joinedBytes(calls.map((call) => call.body)).equals(joinedBytes(parts))).toBe(true);
  });

  it("of a builder's encoded arguments crosses in pieces too, each with the call's own headers", async () => {
    const calls = fakeHost(() => ({ contentType: "application/octet-stream", body: new Uint8Array([1]) }));
    const [body] = partsOf([2 * BODY_PART_BYTES + 5]);
    await invokeHostBuilder("build_zip", body as Uint8Array<ArrayBuffer>);

    expectOneUploadInOrder(calls, body.length);
    for (const call of calls) {
      expect(call.name).toBe("build_zip");
      expect(call.headers.get("Content-Type")).toBe("application/json");
      expect(call.headers.get("Accept")).toBe("application/octet-stream");
    }
    expect(joinedBytes(calls.map((call) => call.body)).equals(Buffer.from(body))).toBe(true);
  });

  it("names a path holding half of a surrogate pair, which a header cannot carry, with the replacement character", async () => {
    const calls = fakeHost(() => jsonReply(null));
    await fileService.writeBytes("/livros/Mar\ud800.epub", Uint8Array.of(1));
    expect(decodeURIComponent(calls[0].headers.get("Fabulanos-Path")!)).toBe("/livros/Mar\ufffd.epub");
  });

  it("sends nothing after a piece the host refused, and rejects with the host's text", async () => {
    const calls = fakeHost(() => (calls.length === 2 ? jsonReply("disco cheio", 400) : jsonReply(null)));
    await expect(fileService.writeBytes("/livro.epub", partsOf([3 * BODY_PART_BYTES])[0])).rejects.toBe("disco cheio");
    expect(calls).toHaveLength(2);
  });
});
