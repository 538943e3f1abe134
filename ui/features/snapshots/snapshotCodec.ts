import { nextTask } from "../../frame/nextTask";
import { deflate, Inflate, Z_DEFAULT_STRATEGY, Z_OK } from "pako";
import type { SnapshotPayload, VersionSnapshot } from "./VersionSnapshot";

/** Inflated data beyond this size is refused, so a crafted document cannot exhaust memory. */
export const MAX_INFLATED_SNAPSHOT_BYTES = 64 * 1024 * 1024;

// zlib's defaults; the classic hash makes pako's output byte for byte that of zlib.
const ZLIB_OPTIONS = { level: 6, windowBits: 15, memLevel: 8, strategy: Z_DEFAULT_STRATEGY, legacyHash: true };
const BASE64_SLICE = 4096;
const DEFLATE_SLICE = 1 << 18;

export class SnapshotDecodeError extends Error {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = "SnapshotDecodeError";
  }
}

/** The `data` of a snapshot: the text's UTF-8 bytes in the zlib format, in standard Base64. */
export function encodeSnapshotData(text: string): string {
  return bytesToBase64(deflate(new TextEncoder().encode(text), ZLIB_OPTIONS));
}

/**
 * The same `data` written by the web view's own zlib stream, off the script's hot path: many times faster than
 * the script deflate for the megabytes of a long universe. Without a native stream, the script deflate.
 */
export async function encodeSnapshotDataNatively(text: string): Promise<string> {
  if (typeof CompressionStream === "undefined") return encodeSnapshotData(text);
  const deflater = nativeSnapshotDeflater();
  await deflater.write(text);
  return deflater.finish();
}

/**
 * The web view's own zlib stream, given a text piece by piece: `finish` resolves to `encodeSnapshotDataNatively`
 * of the pieces joined, as the stream's output does not depend on how its input is cut.
 */
export function nativeSnapshotDeflater() {
  const stream = new CompressionStream("deflate");
  const compressed = new Response(stream.readable).arrayBuffer();
  const writer = stream.writable.getWriter();
  const encoder = new TextEncoder();
  let written = false;
  return {
    // The stream deflates each piece it is given at once, on the caller's thread: the text goes in slices, a task apart.
    async write(text: string): Promise<void> {
      for (let start = 0; start < text.length; ) {
        if (written) await nextTask();
        written = true;
        let end = Math.min(text.length, start + DEFLATE_SLICE);
        // A slice never ends between the two halves of a surrogate pair.
        if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) end += 1;
        await writer.write(encoder.encode(text.slice(start, end)));
        start = end;
      }
    },
    /** Deflates the UTF-8 bytes of a text at once: for a worker, where nothing waits to draw. */
    async writeBytes(bytes: Uint8Array<ArrayBuffer>): Promise<void> {
      await writer.write(bytes);
    },
    async finish(): Promise<string> {
      await writer.close();
      return bytesToBase64(new Uint8Array(await compressed));
    },
  };
}

/** The first half of a surrogate pair, which a cut of a text must not leave alone. */
export const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;

/** The payload a snapshot holds; throws `SnapshotDecodeError` when any step of decoding fails. */
export function decodeSnapshot(snapshot: VersionSnapshot): SnapshotPayload {
  return parseSnapshotPayload(decodeUtf8(inflateWithin(snapshotBytes(snapshot), MAX_INFLATED_SNAPSHOT_BYTES)));
}

/**
 * The payload text a snapshot holds, inflated by the web view's own zlib stream (the script inflater where there
 * is none), several times quicker for the megabytes of a long universe and in steps that let the page draw. It
 * fails as `decodeSnapshot` does up to the JSON, which is left to the caller.
 */
export async function inflateSnapshotText(snapshot: VersionSnapshot): Promise<string> {
  const compressed = snapshotBytes(snapshot);
  const inflated =
    typeof DecompressionStream === "undefined"
      ? inflateWithin(compressed, MAX_INFLATED_SNAPSHOT_BYTES)
      : await inflateNativelyWithin(compressed, MAX_INFLATED_SNAPSHOT_BYTES);
  return decodeUtf8(inflated);
}

/** The payload of a snapshot's text; throws `SnapshotDecodeError` when it is not JSON with both text lists. */
export function parseSnapshotPayload(text: string): SnapshotPayload {
  let payload: unknown;
  try {
    payload = JSON.parse(text);
  } catch (error) {
    throw new SnapshotDecodeError("instantâneo não é JSON", { cause: error });
  }
  if (!isSnapshotPayload(payload)) throw new SnapshotDecodeError("instantâneo sem listas de textos");
  return payload;
}

function snapshotBytes(snapshot: VersionSnapshot): Uint8Array {
  if (typeof snapshot.data !== "string") throw new SnapshotDecodeError("dados do instantâneo ausentes");
  return base64ToBytes(snapshot.data);
}

function isSnapshotPayload(value: unknown): value is SnapshotPayload {
  if (typeof value !== "object" || value === null) return false;
  const { chapters, entities } = value as Record<string, unknown>;
  return Array.isArray(chapters) && Array.isArray(entities);
}

/** Inflates a zlib stream, stopping as soon as the output passes `limit` bytes. */
export function inflateWithin(compressed: Uint8Array, limit: number): Uint8Array {
  const inflator = new Inflate({ windowBits: 15 });
  let inflatedBytes = 0;
  inflator.onData = (chunk) => {
    inflatedBytes += chunk.length;
    if (inflatedBytes > limit) throw new SnapshotDecodeError(`instantâneo passa de ${limit} bytes descompactado`);
    inflator.chunks.push(chunk);
  };
  inflator.push(compressed, true);
  if (inflator.err !== Z_OK) throw new SnapshotDecodeError(`zlib inválido: ${inflator.msg}`);
  return inflator.result;
}

/** `inflateWithin` through the web view's native stream: the same limit, and a damaged stream fails alike. */
export async function inflateNativelyWithin(compressed: Uint8Array, limit: number): Promise<Uint8Array> {
  const reader = new Response(compressed as BodyInit).body!.pipeThrough(new DecompressionStream("deflate")).getReader();
  const chunks: Uint8Array[] = [];
  let inflatedBytes = 0;
  for (;;) {
    let read: ReadableStreamReadResult<Uint8Array>;
    try {
      read = await reader.read();
    } catch (error) {
      throw new SnapshotDecodeError("zlib inválido", { cause: error });
    }
    if (read.done) break;
    inflatedBytes += read.value.length;
    if (inflatedBytes > limit) {
      void reader.cancel().catch(() => undefined);
      throw new SnapshotDecodeError(`instantâneo passa de ${limit} bytes descompactado`);
    }
    chunks.push(read.value);
  }
  const inflated = new Uint8Array(inflatedBytes);
  let offset = 0;
  for (const chunk of chunks) {
    inflated.set(chunk, offset);
    offset += chunk.length;
  }
  return inflated;
}

function decodeUtf8(bytes: Uint8Array): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch (error) {
    throw new SnapshotDecodeError("instantâneo não é UTF-8", { cause: error });
  }
}

// The web view's own Base64 encoder, where there is one, is many times quicker than building a binary string.
const nativeToBase64 = (Uint8Array.prototype as { toBase64?: () => string }).toBase64;

function bytesToBase64(bytes: Uint8Array): string {
  if (nativeToBase64 !== undefined) return nativeToBase64.call(bytes);
  // In slices: one call with megabytes of arguments would overflow the stack, and spreading is slow.
  let binary = "";
  for (let start = 0; start < bytes.length; start += BASE64_SLICE) {
    binary += String.fromCharCode.apply(null, bytes.subarray(start, start + BASE64_SLICE) as unknown as number[]);
  }
  return btoa(binary);
}

// The web view's own Base64 decoder, where there is one, is several times quicker than a loop over `atob`.
const nativeFromBase64 = (Uint8Array as { fromBase64?: (base64: string) => Uint8Array }).fromBase64;

function base64ToBytes(base64: string): Uint8Array {
  let binary: string;
  try {
    if (nativeFromBase64 !== undefined) return nativeFromBase64.call(Uint8Array, base64);
    binary = atob(base64);
  } catch (error) {
    throw new SnapshotDecodeError("Base64 inválido", { cause: error });
  }
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index++) bytes[index] = binary.charCodeAt(index);
  return bytes;
}
