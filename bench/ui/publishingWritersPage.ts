// Runs inside the real window: each book writer on the generated 400,000-word universe, from the universe to the
// finished file's bytes, host call included, split into its steps. The writers come from the source tree under
// test (bench/publishing_writers.mjs bundles one entry per tree), so two builds' page code can be compared.
import { generateUniverse } from "./generateUniverse";

/** What a source tree's page code offers the benchmark: its writers, its book build and its way to the host. */
export interface TreeWriters {
  defaultPublishSettings(): object;
  bookContext(universe: unknown, settings: object, version: string, now: Date): { chapters?: unknown; matter?: unknown; glossary?: unknown };
  buildEpubRequest(universe: unknown, settings: object, version: string, now: Date): object;
  buildPdfSpec(universe: unknown, settings: object, version: string, now: Date): unknown;
  buildDocxEntries(universe: unknown, settings: object, version: string, now: Date): unknown[];
  renderMarkdownBook(universe: unknown, settings: object, version: string, now: Date): string;
  encodeJsonWithByteArrays(value: unknown): Uint8Array<ArrayBuffer>;
  callHostForByteArrayWithEncodedArguments(name: string, encoded: Uint8Array<ArrayBuffer>): Promise<Uint8Array>;
}

/** One format's run, in milliseconds from its start. */
export interface FormatRun {
  /**
   * The format-neutral book alone: its chapters, matter and glossary (the writer builds it again inside `build`);
   * null for page code whose writers read the universe without such a book.
   */
  book: number | null;
  /** The writer: the book, then the host request or the text. */
  build: number;
  /** The request as the bridge's JSON bytes (the text's UTF-8 bytes for Markdown). */
  encode: number;
  /** The host call: the request's way over, the host's build and the bytes' way back. */
  host: number;
  /** From the universe to the file's bytes. */
  total: number;
  bytes: number;
  /** The request's bytes as they cross the bridge (the text's for Markdown). */
  requestBytes: number;
  /**
   * SHA-256 of the file's bytes, less what differs on every build: a PDF's /ID, an EPUB's package document (its
   * modification time) and the central directory that records that document's checksum.
   */
  digest: string;
  /**
   * For the archives (EPUB, DOCX): SHA-256 of every entry's name and data as they read back, decompressed, the
   * EPUB's package document left out; archives that differ only in how their entries were deflated share it.
   */
  contents: string | null;
}

const VERSION = "1.9.0";
// Without an identifier the host makes a random one for every book.
const EPUB_IDENTIFIER = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
const NOW = new Date(2025, 4, 1, 12);

// An EPUB's entries, header and data, up to the central directory, the package document's data left out.
function epubEntriesWithoutPackageDocument(bytes: Uint8Array): Uint8Array {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const kept: number[] = [];
  for (let at = 0; view.getUint32(at, true) === 0x04034b50; ) {
    const nameLength = view.getUint16(at + 26, true);
    const dataStart = at + 30 + nameLength + view.getUint16(at + 28, true);
    const dataEnd = dataStart + view.getUint32(at + 18, true);
    const name = new TextDecoder().decode(bytes.subarray(at + 30, at + 30 + nameLength));
    kept.push(...bytes.subarray(at + 30, at + 30 + nameLength));
    if (!name.endsWith(".opf")) for (let index = dataStart; index < dataEnd; index += 65536) kept.push(...bytes.subarray(index, Math.min(dataEnd, index + 65536)));
    at = dataEnd;
  }
  return new Uint8Array(kept);
}

async function sha256(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes as Uint8Array<ArrayBuffer>));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// An archive's entries read back: each name followed by its data, inflated where it was deflated.
async function archiveContentsDigest(bytes: Uint8Array, leaveOut: (name: string) => boolean): Promise<string> {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const parts: Uint8Array[] = [];
  for (let at = 0; view.getUint32(at, true) === 0x04034b50; ) {
    const method = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 26, true);
    const dataStart = at + 30 + nameLength + view.getUint16(at + 28, true);
    const dataEnd = dataStart + view.getUint32(at + 18, true);
    const nameBytes = bytes.subarray(at + 30, at + 30 + nameLength);
    at = dataEnd;
    if (leaveOut(new TextDecoder().decode(nameBytes))) continue;
    const data = bytes.slice(dataStart, dataEnd);
    const inflated = method === 8 ? new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw")) : null;
    parts.push(nameBytes, inflated ? new Uint8Array(await new Response(inflated).arrayBuffer()) : data);
  }
  const joined = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
  parts.reduce((offset, part) => (joined.set(part, offset), offset + part.length), 0);
  return sha256(joined);
}

async function digestOf(format: string, bytes: Uint8Array): Promise<string> {
  let hashed = bytes;
  if (format === "epub") hashed = epubEntriesWithoutPackageDocument(bytes);
  if (format === "pdf") {
    const text = new TextDecoder("latin1").decode(bytes);
    hashed = new Uint8Array(new TextEncoder().encode(text.replace(/\/ID \[<[0-9a-f]+><[0-9a-f]+>\]/, "/ID []")));
  }
  return sha256(hashed);
}

function contentsOf(format: string, bytes: Uint8Array): Promise<string> | null {
  if (format === "epub") return archiveContentsDigest(bytes, (name) => name.endsWith(".opf"));
  if (format === "docx") return archiveContentsDigest(bytes, () => false);
  return null;
}

let universe: unknown;

/** One round of every format with `writers`; the first call generates the universe. */
async function timeWriterRound(writers: TreeWriters): Promise<Record<string, FormatRun>> {
  universe ??= generateUniverse();
  const settings = writers.defaultPublishSettings();
  const hostCall = (name: string, args: () => unknown) => ({
    build: args,
    encode: (built: unknown) => writers.encodeJsonWithByteArrays(built),
    host: (encoded: Uint8Array<ArrayBuffer>) => writers.callHostForByteArrayWithEncodedArguments(name, encoded),
  });
  const formats = {
    epub: hostCall("export_epub", () => {
      const request = writers.buildEpubRequest(universe, settings, VERSION, NOW) as { metadata: object };
      return { ...request, metadata: { ...request.metadata, identifier: EPUB_IDENTIFIER } };
    }),
    pdf: hostCall("build_pdf", () => ({ spec: writers.buildPdfSpec(universe, settings, VERSION, NOW) })),
    docx: hostCall("build_zip", () => ({ entries: writers.buildDocxEntries(universe, settings, VERSION, NOW) })),
    markdown: {
      build: () => writers.renderMarkdownBook(universe, settings, VERSION, NOW),
      encode: (text: unknown) => new TextEncoder().encode(text as string),
      host: async (bytes: Uint8Array<ArrayBuffer>) => bytes,
    },
  };
  const runs: Record<string, FormatRun> = {};
  for (const [format, steps] of Object.entries(formats)) {
    const bookStart = performance.now();
    const context = writers.bookContext(universe, settings, VERSION, NOW);
    const parts = [context.chapters, context.matter, context.glossary];
    const book = parts.includes(undefined) ? null : performance.now() - bookStart;
    const start = performance.now();
    const built = steps.build();
    const buildDone = performance.now();
    const encoded = steps.encode(built);
    const encodeDone = performance.now();
    const bytes = await steps.host(encoded);
    const done = performance.now();
    runs[format] = {
      book,
      build: buildDone - start,
      encode: encodeDone - buildDone,
      host: done - encodeDone,
      total: done - start,
      bytes: bytes.length,
      requestBytes: encoded.length,
      digest: await digestOf(format, bytes),
      contents: await contentsOf(format, bytes),
    };
  }
  return runs;
}

Object.assign(globalThis, { timeWriterRound });
