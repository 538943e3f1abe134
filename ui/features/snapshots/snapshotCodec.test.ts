// @vitest-environment node
import { Deflate, deflate, Z_FULL_FLUSH } from "pako";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  decodeSnapshot,
  encodeSnapshotData,
  encodeSnapshotDataNatively,
  inflateNativelyWithin,
  inflateSnapshotText,
  inflateWithin,
  MAX_INFLATED_SNAPSHOT_BYTES,
  parseSnapshotPayload,
  SnapshotDecodeError,
} from "./snapshotCodec";
import type { SnapshotPayload } from "./VersionSnapshot";

const snapshotOf = (data: string) => ({ timestamp: "2025-01-01T00:00:00.000Z", contentHash: "0", data });
const base64 = (bytes: Uint8Array) => Buffer.from(bytes).toString("base64");
const joined = (parts: Uint8Array[]) => Buffer.concat(parts);

// Short, yet long enough that pako's default hash would choose other matches than zlib's.
const ZLIB_SAMPLE =
  "casa4 mar3 mar4 Ana5 mar4 casa5 casa3 casa5 Ana5 casa5 casa2 mar3 noite3 vento1 mar2 mar5 casa0 mar0 Ana2 " +
  "vento6 mar6 noite4 vento5 Ana0 casa4 noite0 mar1 noite5 vento5 mar6 vento4 Ana1 vento3 noite1 vento3 Ana1 mar4 " +
  "Ana1 vento6 Ana5 noite0 noite4 mar1 vento3 noite5 noite1 noite4 noite1 noite6 casa3";
// What zlib 1.2.13 writes for it: compress(text, 6).
const ZLIB_SAMPLE_DATA =
  "eJxNUMkNgDAMW6Uj9P4zSoV48KCVADE/xE6AT+Q4tpN2bkfLbmt7kpLd1Fshmp9JQU2KMfvoSFsf67kkdy39HEEo8JR4gV6MkYIqRKUnk0Ku" +
  "hzxzAFcgLiaCDxhHBmJd/3aY2EOC7cThGq2rseEfUSxJBf+u8htuaJpi+Q==";

describe("encodeSnapshotData", () => {
  it("writes the bytes zlib writes, in Base64 without line breaks", () => {
    expect(encodeSnapshotData(ZLIB_SAMPLE)).toBe(ZLIB_SAMPLE_DATA);
  });

  it("round-trips a payload through decodeSnapshot", () => {
    // Scattered characters, so the compressed bytes run to several kilobytes.
    const scattered = Array.from({ length: 20_000 }, (_, index) => String.fromCharCode(0x20 + ((index * 7919) % 0x2000)));
    const text = `ção 😀 \u0001\t"/\\${scattered.join("")}`;
    const payload: SnapshotPayload = {
      chapters: [{ id: "c1", content: { type: "doc", content: [{ type: "text", text }] } }, { id: "c2" }],
      entities: [{ id: "e1", content: { type: "doc" } }],
    };
    const data = encodeSnapshotData(JSON.stringify(payload));
    expect(data.length).toBeGreaterThan(20_000);
    expect(data).not.toContain("\n");
    expect(decodeSnapshot(snapshotOf(data))).toEqual(payload);
  });
});

describe("encodeSnapshotDataNatively", () => {
  const payload: SnapshotPayload = {
    chapters: [
      {
        id: "a",
        content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: `${ZLIB_SAMPLE} çã 🐉` }] }] },
      },
    ],
    entities: [],
  };
  const text = JSON.stringify(payload);
  const nativelyInflated = async (data: string) =>
    new Response(new Response(Buffer.from(data, "base64")).body!.pipeThrough(new DecompressionStream("deflate"))).text();

  it("writes a zlib stream that the snapshot decoder reads", async () => {
    const data = await encodeSnapshotDataNatively(text);
    expect(data).not.toMatch(/\s/);
    expect(decodeSnapshot(snapshotOf(data))).toEqual(payload);
  });

  it("keeps a long text whole, a surrogate pair on the edge of the slices it is deflated in included", async () => {
    const long = `${"x".repeat((1 << 18) - 1)}🐉${"ção ".repeat(200_000)}`;
    expect(await nativelyInflated(await encodeSnapshotDataNatively(long))).toBe(long);
  });

  it("reads like the script deflate's streams: each side inflates the other's", async () => {
    expect(await nativelyInflated(encodeSnapshotData(text))).toBe(text);
    expect(await nativelyInflated(await encodeSnapshotDataNatively(text))).toBe(text);
    expect(decodeSnapshot(snapshotOf(await encodeSnapshotDataNatively(text)))).toEqual(
      decodeSnapshot(snapshotOf(encodeSnapshotData(text))),
    );
  });
});

describe.each([
  ["inflateWithin", async (bytes: Uint8Array, limit: number) => inflateWithin(bytes, limit)],
  ["inflateNativelyWithin", inflateNativelyWithin],
])("%s", (_name, inflate) => {
  const stream = deflate(new Uint8Array(100).fill(0x61));

  it.each([
    [100, true],
    [99, false],
  ])("with a limit of %i bytes inflates 100 bytes: %s", async (limit, inflates) => {
    if (inflates) expect(await inflate(stream, limit)).toHaveLength(100);
    else await expect(inflate(stream, limit)).rejects.toThrow(SnapshotDecodeError);
  });
});

const utf8 = (text: string) => new TextEncoder().encode(text);
const EMPTY_PAYLOAD_TEXT = '{"chapters":[],"entities":[]}';
// Data that no step before the JSON accepts, then data that only the JSON step refuses.
const UNREADABLE_DATA = [
  ["not Base64", "!!!"],
  ["not zlib", base64(utf8(EMPTY_PAYLOAD_TEXT))],
  ["a gzip stream", base64(deflate(utf8(EMPTY_PAYLOAD_TEXT), { gzip: true }))],
  ["a truncated stream", base64(deflate(utf8(EMPTY_PAYLOAD_TEXT)).subarray(0, 12))],
  ["not UTF-8", base64(deflate(new Uint8Array([0x7b, 0xff, 0x7d])))],
];
const UNPARSABLE_DATA = [
  ["not JSON", encodeSnapshotData("{chapters")],
  ["JSON but no text lists", encodeSnapshotData("[1,2]")],
];

/** Data that inflates to one mebibyte more than the limit. */
function inflationBomb(): string {
  // After a full flush a mebibyte of spaces compresses to the same independent blocks every time.
  const deflator = new Deflate();
  const mebibyte = new Uint8Array(1 << 20).fill(0x20);
  deflator.push(mebibyte, Z_FULL_FLUSH);
  const head = joined(deflator.chunks.splice(0));
  deflator.push(mebibyte, Z_FULL_FLUSH);
  const repeated = joined(deflator.chunks.splice(0));
  return base64(joined([head, ...Array(MAX_INFLATED_SNAPSHOT_BYTES >> 20).fill(repeated)]));
}

describe("decodeSnapshot", () => {
  it.each([...UNREADABLE_DATA, ...UNPARSABLE_DATA])("fails for %s", (_name, data) => {
    expect(() => decodeSnapshot(snapshotOf(data))).toThrow(SnapshotDecodeError);
  });

  it("fails when the data is not text", () => {
    expect(() => decodeSnapshot({ ...snapshotOf(""), data: 5 as unknown as string })).toThrow(SnapshotDecodeError);
  });

  it("stops a stream that inflates past 64 MiB", () => {
    expect(() => decodeSnapshot(snapshotOf(inflationBomb()))).toThrow(new RegExp(`${MAX_INFLATED_SNAPSHOT_BYTES} bytes`));
  });
});

describe.each([
  ["the native stream", false],
  ["the script inflater, without a native stream", true],
])("inflateSnapshotText through %s", (_name, withoutNativeStream) => {
  afterEach(() => vi.unstubAllGlobals());
  const inflated = (data: string) => {
    if (withoutNativeStream) vi.stubGlobal("DecompressionStream", undefined);
    return inflateSnapshotText(snapshotOf(data));
  };
  const text = `{"chapters":[{"id":"c1","content":{"type":"doc","content":[{"type":"text","text":"${ZLIB_SAMPLE} çã 🐉"}]}}],"entities":[]}`;

  it("reads snapshots written by the script deflate and by the native stream alike", async () => {
    expect(await inflated(encodeSnapshotData(text))).toBe(text);
    expect(await inflated(await encodeSnapshotDataNatively(text))).toBe(text);
    expect(parseSnapshotPayload(await inflated(encodeSnapshotData(text)))).toEqual(
      decodeSnapshot(snapshotOf(encodeSnapshotData(text))),
    );
  });

  it.each(UNREADABLE_DATA)("fails for %s", async (_name, data) => {
    await expect(inflated(data)).rejects.toThrow(SnapshotDecodeError);
  });

  it("stops a stream that inflates past 64 MiB", async () => {
    await expect(inflated(inflationBomb())).rejects.toThrow(new RegExp(`${MAX_INFLATED_SNAPSHOT_BYTES} bytes`));
  });
});

describe("parseSnapshotPayload", () => {
  it.each([
    ["not JSON", "{chapters"],
    ["JSON but no text lists", "[1,2]"],
  ])("fails for %s", (_name, text) => {
    expect(() => parseSnapshotPayload(text)).toThrow(SnapshotDecodeError);
  });
});
