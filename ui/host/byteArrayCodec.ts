import { wellFormedJson } from "./wellFormed";

/**
 * The builders' bytes cross the bridge as JSON arrays of decimal numbers ("[37,80,68]"). A book of
 * many megabytes as a JavaScript array of numbers costs seconds and gigabytes, so this codec goes
 * straight between `Uint8Array` values and the JSON text's UTF-8 bytes.
 */

const COMMA = 0x2c;
const OPEN = 0x5b;
const CLOSE = 0x5d;
const ZERO = 0x30;

// "0," … "255," as bytes, four bytes per value, with each entry's length beside it.
const DIGITS = new Uint8Array(256 * 4);
const DIGITS_LENGTH = new Uint8Array(256);
for (let value = 0; value < 256; value++) {
  const text = `${value},`;
  DIGITS_LENGTH[value] = text.length;
  for (let index = 0; index < text.length; index++) DIGITS[value * 4 + index] = text.charCodeAt(index);
}

function byteArrayJsonLength(bytes: Uint8Array): number {
  let length = 1; // "[" and, in place of the last comma, "]"
  for (let index = 0; index < bytes.length; index++) length += DIGITS_LENGTH[bytes[index]];
  return bytes.length === 0 ? 2 : length;
}

/** Writes `bytes` as a JSON array at `offset` of `target`; returns the offset after it. */
function writeByteArrayJson(bytes: Uint8Array, target: Uint8Array, offset: number): number {
  let at = offset;
  target[at++] = OPEN;
  for (let index = 0; index < bytes.length; index++) {
    const entry = bytes[index] * 4;
    const length = DIGITS_LENGTH[bytes[index]];
    target[at] = DIGITS[entry];
    if (length > 2) target[at + 1] = DIGITS[entry + 1];
    if (length > 3) target[at + 2] = DIGITS[entry + 2];
    target[at + length - 1] = COMMA;
    at += length;
  }
  if (bytes.length > 0) at--; // the last comma becomes "]"
  target[at++] = CLOSE;
  return at;
}

/**
 * The UTF-8 bytes of `JSON.stringify(value)`, except that every `Uint8Array` inside is written as
 * a JSON array of its byte values, and every text and key well-formed (`wellFormedJson`). Byte arrays never
 * become arrays of numbers on the way.
 */
export function encodeJsonWithByteArrays(value: unknown): Uint8Array<ArrayBuffer> {
  const byteArrays: Uint8Array[] = [];
  // A marker that no other string of this call can equal stands in for each byte array.
  const marker = `\u0000bytes-${Math.random().toString(36).slice(2)}-`;
  const text = JSON.stringify(value, (key, item: unknown) => {
    if (!(item instanceof Uint8Array)) return wellFormedJson(key, item);
    byteArrays.push(item);
    return marker + (byteArrays.length - 1);
  });
  if (text === undefined) throw new TypeError("the value has no JSON form");
  const encoder = new TextEncoder();
  if (byteArrays.length === 0) return encoder.encode(text);

  const quotedMarker = JSON.stringify(marker).slice(0, -1).replace(/\\/g, "\\\\");
  const pieces = text.split(new RegExp(`${quotedMarker}\\d+"`)).map((piece) => encoder.encode(piece));
  let length = 0;
  for (const piece of pieces) length += piece.length;
  for (const bytes of byteArrays) length += byteArrayJsonLength(bytes);
  const body = new Uint8Array(length);
  let offset = 0;
  pieces.forEach((piece, index) => {
    body.set(piece, offset);
    offset += piece.length;
    if (index < byteArrays.length) offset = writeByteArrayJson(byteArrays[index], body, offset);
  });
  return body;
}

const isSpace = (byte: number) => byte === 0x20 || byte === 0x0a || byte === 0x0d || byte === 0x09;

/**
 * Reads a JSON array of byte values ("[37,80,68]", JSON white space allowed between the parts)
 * from the UTF-8 bytes of an answer. Anything else, numbers over 255 or with leading zeros
 * included, is refused with an error naming the offset.
 */
export function decodeByteArrayJson(json: Uint8Array): Uint8Array<ArrayBuffer> {
  const refuse = (at: number): never => {
    throw new SyntaxError(`malformed byte array answer at offset ${at}`);
  };
  let at = 0;
  const end = json.length;
  while (at < end && isSpace(json[at])) at++;
  if (json[at] !== OPEN) refuse(at);
  at++;
  // Every value takes at least two bytes with its separator: an upper bound for the result.
  const bytes = new Uint8Array(Math.max(0, (end - at) >> 1));
  let count = 0;
  while (at < end && isSpace(json[at])) at++;
  if (json[at] === CLOSE) {
    at++;
  } else {
    for (;;) {
      while (at < end && isSpace(json[at])) at++;
      const first = json[at] - ZERO;
      if (!(first >= 0 && first <= 9)) refuse(at);
      let value = first;
      let digits = 1;
      at++;
      for (;;) {
        const digit = json[at] - ZERO;
        if (!(digit >= 0 && digit <= 9)) break;
        if (first === 0 || digits === 3) refuse(at);
        value = value * 10 + digit;
        digits++;
        at++;
      }
      if (value > 255) refuse(at - digits);
      bytes[count++] = value;
      while (at < end && isSpace(json[at])) at++;
      if (json[at] === COMMA) {
        at++;
        continue;
      }
      if (json[at] === CLOSE) {
        at++;
        break;
      }
      refuse(at);
    }
  }
  while (at < end && isSpace(json[at])) at++;
  if (at !== end) refuse(at);
  return count === bytes.length ? bytes : bytes.slice(0, count);
}
