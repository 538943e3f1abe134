import { crc32, inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { rgbaPng } from "./rgbaPng";

// A reader of what a PNG reader needs here: the chunks with their checksums, and the rows of any filter type.
function readPng(file: Uint8Array) {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  expect([...file.subarray(0, 8)]).toEqual([137, 80, 78, 71, 13, 10, 26, 10]);
  const chunks: { type: string; data: Uint8Array }[] = [];
  for (let at = 8; at < file.length; ) {
    const length = view.getUint32(at);
    const typed = file.subarray(at + 4, at + 8 + length);
    expect(view.getUint32(at + 8 + length)).toBe(crc32(typed));
    chunks.push({ type: String.fromCharCode(...typed.subarray(0, 4)), data: typed.subarray(4) });
    at += 12 + length;
  }
  expect(chunks.map(({ type }) => type)).toEqual(["IHDR", "IDAT", "IEND"]);
  const header = new DataView(chunks[0].data.buffer, chunks[0].data.byteOffset, 13);
  const [width, height] = [header.getUint32(0), header.getUint32(4)];
  expect([...chunks[0].data.subarray(8)]).toEqual([8, 6, 0, 0, 0]);
  const rows = inflateSync(chunks[1].data);
  const stride = width * 4;
  const pixels = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = rows[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const left = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      const estimate = left + up - upLeft;
      const [a, b, c] = [Math.abs(estimate - left), Math.abs(estimate - up), Math.abs(estimate - upLeft)];
      const predicted = [0, left, up, (left + up) >> 1, a <= b && a <= c ? left : b <= c ? up : upLeft][filter];
      pixels[y * stride + x] = rows[y * (stride + 1) + 1 + x] + predicted;
    }
  }
  return { width, height, pixels };
}

describe("rgbaPng", () => {
  it.each([
    ["a single pixel", 1, 1, [12, 34, 56, 78]],
    [
      "extremes side by side, which wrap in every predictor",
      3,
      2,
      [255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 1, 254, 2, 253, 128, 127, 129, 126],
    ],
    ["a see-through gradient", 4, 3, Array.from({ length: 48 }, (_, index) => (index * 37) % 256)],
  ])("writes %s as a PNG that reads back to the same pixels", (_, width, height, values) => {
    const pixels = new Uint8ClampedArray(values);
    expect(readPng(rgbaPng(pixels, width, height))).toEqual({ width, height, pixels: new Uint8Array(values) });
  });
});
