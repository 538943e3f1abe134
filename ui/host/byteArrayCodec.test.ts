import { describe, expect, it } from "vitest";

import { decodeByteArrayJson, encodeJsonWithByteArrays } from "./byteArrayCodec";

function randomBytes(length: number): Uint8Array {
  const bytes = new Uint8Array(length);
  let seed = 2463534242;
  for (let index = 0; index < length; index++) {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    bytes[index] = seed & 0xff;
  }
  return bytes;
}

const utf8 = (text: string) => new TextEncoder().encode(text);
const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

const arrays: [string, Uint8Array][] = [
  ["empty", new Uint8Array()],
  ["one byte", Uint8Array.of(7)],
  ["every value", Uint8Array.from({ length: 256 }, (_, value) => value)],
  ["10 MB of random bytes", randomBytes(10 * 1024 * 1024)],
];

describe("byte arrays as JSON", () => {
  // The 10 MB case takes seconds on a loaded machine, most of it in the reference JSON.stringify and JSON.parse.
  it.each(arrays)(
    "writes %s as JSON.stringify writes its numbers",
    (_name, bytes) => {
      expect(text(encodeJsonWithByteArrays(bytes))).toBe(JSON.stringify(Array.from(bytes)));
    },
    120_000,
  );

  it.each(arrays)(
    "reads %s as JSON.parse reads its numbers",
    (_name, bytes) => {
      const decoded = decodeByteArrayJson(utf8(JSON.stringify(Array.from(bytes))));
      expect(decoded).toBeInstanceOf(Uint8Array);
      expect(decoded.length).toBe(bytes.length);
      expect(Buffer.from(decoded).equals(Buffer.from(bytes))).toBe(true);
    },
    120_000,
  );

  it("writes the rest of the value as JSON.stringify does, byte arrays in their places", () => {
    const value = {
      title: 'Çà "e" \\ \u0000 ✓ 🐉',
      coverPng: Uint8Array.of(137, 80, 78, 71),
      skipped: undefined,
      resources: [
        { name: "a.png", data: Uint8Array.of(0, 255) },
        { name: "b", data: new Uint8Array() },
      ],
      order: [1, null, true],
    };
    const expected = JSON.stringify(value, (_key, item) => (item instanceof Uint8Array ? Array.from(item) : item));
    expect(text(encodeJsonWithByteArrays(value))).toBe(expected);
    expect(text(encodeJsonWithByteArrays({ spec: { pages: 3 } }))).toBe('{"spec":{"pages":3}}');
  });

  it.each([
    ["a lone high half", { name: "Mar\ud800" }, { name: "Mar\ufffd" }],
    ["a lone low half before a pair", ["\udc00🐉"], ["\ufffd🐉"]],
    ["a half in a key", { recentFileNames: { "/a\udbff.fabulano": "A" } }, { recentFileNames: { "/a\ufffd.fabulano": "A" } }],
    ["a half beside a byte array", { title: "\ud83d", coverPng: Uint8Array.of(1) }, { title: "\ufffd", coverPng: [1] }],
  ])("writes %s as the replacement character, so the host reads every text", (_, value, expected) => {
    const written = text(encodeJsonWithByteArrays(value));
    expect(written).not.toMatch(/\\ud[89a-f]/i);
    expect(JSON.parse(written)).toEqual(expected);
  });

  it("reads JSON white space between the parts", () => {
    expect([...decodeByteArrayJson(utf8(" [ 1 ,\n2\t, 255 ]\r\n"))]).toEqual([1, 2, 255]);
    expect([...decodeByteArrayJson(utf8("[ ]"))]).toEqual([]);
  });

  it.each([
    ["", 0],
    ["1,2", 0],
    ["[1,2", 4],
    ["[1,2,]", 5],
    ["[,1]", 1],
    ["[256]", 1],
    ["[1000]", 4],
    ["[01]", 2],
    ["[-1]", 1],
    ["[1.5]", 2],
    ["[1e2]", 2],
    ['["1"]', 1],
    ["[1 2]", 3],
    ["[1]x", 3],
    ["[1][2]", 3],
    ["null", 0],
  ])("refuses %j, naming offset %i", (answer, offset) => {
    expect(() => decodeByteArrayJson(utf8(answer))).toThrow(`malformed byte array answer at offset ${offset}`);
  });
});
