import { deserialize, serialize } from "node:v8";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../../i18n";
import { encodeJsonWithByteArrays } from "../../../host/byteArrayCodec";
import type { Universe } from "../../universe/model";
import type { PublishSettings } from "../model/PublishSettings";
import { buildDocxEntries, buildEpubRequest, buildPdfSpec, renderMarkdownBook, renderMarkdownGlossary } from "../writers";
import { testBook, testBookSettings } from "../writers/testBook";
import { testChapter } from "../../universe/testUniverse";
import { bookJobUniverse, type BookJob } from "./BookJob";
import { inParts } from "./bookWorkerMessages";
import { fakeHost, jsonReply } from "../../../host/hostTestDouble";
import "./bookWorker";

const NOW = new Date(2025, 4, 1, 12);
const PICTURE = "data:image/jpeg;base64,/9j/AA==";
const EXTRAS = { coverPng: new Uint8Array([137, 80, 78, 71]), fonts: [], connectionMapPng: new Uint8Array([1, 2]) };

// The book as the page wrote it on its own: every writer on the whole universe, in the page's language.
const pageWritten: Record<BookJob["kind"], (universe: Universe, settings: PublishSettings) => Uint8Array> = {
  epub: (universe, settings) => encodeJsonWithByteArrays({ ...buildEpubRequest(universe, settings, "1.9.0", NOW, EXTRAS) }),
  pdf: (universe, settings) =>
    encodeJsonWithByteArrays({ spec: buildPdfSpec(universe, settings, "1.9.0", NOW, { onlyGlossary: false }) }),
  docx: (universe, settings) => encodeJsonWithByteArrays({ entries: buildDocxEntries(universe, settings, "1.9.0", NOW) }),
  markdownBook: (universe, settings) => new TextEncoder().encode(renderMarkdownBook(universe, settings, "1.9.0")),
  markdownGlossary: (universe, settings) => new TextEncoder().encode(renderMarkdownGlossary(universe, settings)),
};

function jobOf(kind: BookJob["kind"], universe: Universe, settings: PublishSettings): BookJob {
  const base = {
    universe: bookJobUniverse(universe, kind === "epub"),
    settings,
    version: "1.9.0",
    now: NOW,
    locale: "en" as const,
  };
  if (kind === "epub") return { ...base, kind, extras: EXTRAS };
  return kind === "pdf" || kind === "docx" ? { ...base, kind, onlyGlossary: false } : { ...base, kind };
}

// The test window's byte arrays are of another realm than the engine's clone makes; in a worker both are its own.
const inTestRealm = (value: unknown): unknown =>
  value instanceof Date || value === null || typeof value !== "object"
    ? value
    : ArrayBuffer.isView(value)
      ? new Uint8Array(value.buffer, value.byteOffset, value.byteLength)
      : Array.isArray(value)
        ? value.map(inTestRealm)
        : Object.fromEntries(Object.entries(value).map(([key, item]) => [key, inTestRealm(item)]));

// The worker as the page meets it: the request arrives in parts, each cloned, in a fresh worker whose interface
// starts in Portuguese. Resolves to what the worker answered.
async function answerOfWorker(job: BookJob, path: string): Promise<unknown> {
  const answered = new Promise((resolve) => vi.spyOn(self, "postMessage").mockImplementation((message) => resolve(message)));
  LocaleStore.getState().setLocale("pt");
  const { lead, request } = await inParts({ job, path });
  for (const message of [...lead, request]) {
    // Blobs cross as themselves.
    const data = "worldMap" in message ? message : inTestRealm(deserialize(serialize(message)));
    self.onmessage!(new MessageEvent("message", { data }));
  }
  return answered;
}

// What the worker sends on for a job it writes, joined from the pieces it crossed in: the host builder's
// request, or the Markdown file itself.
async function sentOnByWorker(job: BookJob): Promise<Buffer> {
  const calls = fakeHost((call) =>
    call.name.startsWith("fileService.")
      ? jsonReply(null)
      : { contentType: "application/octet-stream", body: new Uint8Array([80, 75]) },
  );
  expect(await answerOfWorker(job, "/books/atlas")).toEqual({ saved: true });
  return Buffer.concat(calls.filter((call) => call.name === calls[0].name).map((call) => call.body));
}

beforeEach(() => LocaleStore.getState().setLocale("en"));
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  LocaleStore.getState().setLocale("pt");
});

describe("the book worker", () => {
  const universe: Universe = {
    ...testBook(),
    worldMap: { dataUrl: PICTURE },
    cover: { ratio: 1.6, background: { kind: "image", dataUrl: PICTURE }, texts: [] },
  };
  const settings: PublishSettings = {
    ...testBookSettings(),
    frontMatter: { ...testBookSettings().frontMatter, worldMap: true },
    epub: { ...testBookSettings().epub, includeConnectionMap: true },
  };

  it.each(["epub", "pdf", "docx", "markdownBook", "markdownGlossary"] as const)(
    "sends on the bytes the page writes for %s, in the language of the export",
    async (kind) => {
      const expected = pageWritten[kind](universe, settings);
      expect((await sentOnByWorker(jobOf(kind, universe, settings))).toString()).toBe(new TextDecoder().decode(expected));
    },
  );

  it("has the host build the file from those bytes and write it, or answers the host's refusal", async () => {
    const calls = fakeHost((call) =>
      call.name === "build_zip" ? { contentType: "application/octet-stream", body: new Uint8Array([80, 75]) } : jsonReply(null),
    );
    expect(await answerOfWorker(jobOf("docx", universe, settings), "/books/atlas.docx")).toEqual({ saved: true });
    expect(calls.map((call) => call.name)).toEqual(["build_zip", "fileService.writeBytes"]);
    expect([...calls[0].body]).toEqual([...pageWritten.docx(universe, settings)]);
    expect(decodeURIComponent(calls[1].headers.get("Fabulanos-Path")!)).toBe("/books/atlas.docx");
    expect([...calls[1].body]).toEqual([80, 75]);
    fakeHost(() => jsonReply("página sem dimensão", 400));
    expect(await answerOfWorker(jobOf("pdf", universe, settings), "/books/atlas.pdf")).toEqual({
      refused: "página sem dimensão",
    });
  });

  it("gets a cover picture of megabytes in pieces of about a megabyte, and writes the EPUB the page writes", async () => {
    const coverPng = Uint8Array.from({ length: 2_500_000 }, (_, index) => index % 251);
    const job: BookJob = { ...jobOf("epub", universe, settings), extras: { ...EXTRAS, coverPng } } as BookJob;
    const { lead, request } = await inParts({ job, path: "/books/atlas.epub" });
    // What the page copies for each message it posts.
    expect(Math.max(...[...lead, request].map((message) => serialize(message).length))).toBeLessThan(1_200_000);
    const expected = encodeJsonWithByteArrays({ ...buildEpubRequest(universe, settings, "1.9.0", NOW, { ...EXTRAS, coverPng }) });
    // Compared whole at once: an element-wise comparison of megabytes takes a minute.
    expect((await sentOnByWorker(job)).equals(expected)).toBe(true);
  });

  it("gets a long chapter's text in parts of a few thousand words, and writes the book the page writes", async () => {
    const paragraph = (index: number) => ({
      type: "paragraph",
      content: [{ type: "text", text: `Paragraph ${index} `.repeat(10) }],
    });
    const long = testChapter(
      "long",
      { type: "doc", content: Array.from({ length: 1_000 }, (_, index) => paragraph(index)) },
      { order: -1 },
    );
    const book: Universe = { ...universe, chapters: [long, ...universe.chapters] };
    for (const kind of ["epub", "docx", "markdownBook"] as const) {
      const job = jobOf(kind, book, settings);
      const { lead } = await inParts({ job, path: "/books/atlas" });
      expect(Math.max(...[...lead].map((message) => serialize(message).length))).toBeLessThan(serialize(long).length / 4);
      expect((await sentOnByWorker(job)).equals(pageWritten[kind](book, settings))).toBe(true);
    }
  });

  it("answers nothing for a book it cannot write, so that the page writes it and reports why", async () => {
    const job = jobOf("pdf", universe, settings);
    expect(await answerOfWorker({ ...job, settings: null as never }, "/books/atlas.pdf")).toBeNull();
  });
});
