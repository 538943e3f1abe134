// Pictures for the picture picks of the cases and benchmarks, written with node's zlib alone.

import { crc32, deflateSync } from "node:zlib";

const COLOURS = [
  [200, 30, 30],
  [30, 160, 60],
  [30, 60, 200],
];

// A PNG `width` × `height` of three columns, red, green and blue, the first two ending at `cuts`.
export function stripesPng(width, height, cuts) {
  const row = Buffer.alloc(1 + width * 3);
  for (let x = 0; x < width; x++) row.set(COLOURS[x < cuts[0] ? 0 : x < cuts[1] ? 1 : 2], 1 + x * 3);
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const checksum = Buffer.alloc(4);
    checksum.writeUInt32BE(crc32(Buffer.concat([Buffer.from(type), data])));
    return Buffer.concat([length, Buffer.from(type), data, checksum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(Buffer.concat(Array.from({ length: height }, () => row)))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
