import { beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../features/rich-text/testDocuments";
import { defaultPublishSettings } from "../features/publishing/model";
import { testChapter, testUniverse } from "../features/universe/testUniverse";
import { universeStore } from "../features/universe/store";
import { LocaleStore } from "../i18n";
import type { Universe } from "../features/universe/model";
import { playExportChime } from "../sounds/playExportChime";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";
import { exportHandlers } from "./exportHandlers";

// The native dialogs, the file service and the host builders, in memory.
const host = vi.hoisted(() => ({
  saveAnswers: [] as (string | null | Promise<string | null>)[],
  saveDialogs: [] as { title?: string; defaultPath?: string; filters?: unknown }[],
  messages: [] as { message: string; title?: string; kind?: string }[],
  written: new Map<string, Uint8Array | string>(),
  commands: [] as { name: string; args: Record<string, unknown> }[],
  failing: undefined as string | undefined,
  /** The dialogs asked and the Markdown texts built, in order. */
  steps: [] as string[],
}));

vi.mock("../host", () => ({
  dialogService: {
    save: async (options: (typeof host.saveDialogs)[number]) => {
      host.saveDialogs.push(options);
      host.steps.push("dialog");
      return host.saveAnswers.shift() ?? null;
    },
    message: async (message: string, options: { title?: string; kind?: string } = {}) => {
      host.messages.push({ message, ...options });
    },
    open: async () => null,
  },
  fileService: {
    writeBytes: async (path: string, bytes: Uint8Array) => void host.written.set(path, bytes),
    writeText: async (path: string, value: string | Uint8Array) =>
      void host.written.set(path, typeof value === "string" ? value : new TextDecoder().decode(value)),
  },
  // The builders are given their argument object encoded, byte arrays as lists of numbers.
  invokeHostBuilder: async (name: string, encoded: Uint8Array) => {
    host.commands.push({ name, args: JSON.parse(new TextDecoder().decode(encoded)) });
    if (host.failing === name) throw "zip writer: duplicate entry";
    return new Uint8Array([1, 2, 3]);
  },
}));
vi.mock("../features/publishing/writers/markdown/renderMarkdown", async (importOriginal) => {
  const writer = await importOriginal<typeof import("../features/publishing/writers/markdown/renderMarkdown")>();
  const built =
    <Arguments extends unknown[]>(render: (...args: Arguments) => string) =>
    (...args: Arguments) => {
      host.steps.push("built");
      return render(...args);
    };
  return {
    ...writer,
    renderMarkdownBook: built(writer.renderMarkdownBook),
    renderMarkdownGlossary: built(writer.renderMarkdownGlossary),
  };
});
vi.mock("../features/publishing/cover", () => ({ renderCoverPng: async () => new Uint8Array([137, 80]) }));
vi.mock("../features/connection-map", () => ({ renderConnectionMapPng: async () => new Uint8Array([9, 9, 9]) }));
vi.mock("../sounds/playExportChime", () => ({ playExportChime: vi.fn() }));
vi.mock("../usage/bumpUsageCounter", () => ({ bumpUsageCounter: vi.fn(async () => undefined) }));

const words = (value: string) => doc(paragraph(text(value)));

function open(parts: Partial<Universe> = {}) {
  universeStore.getState().setUniverse(
    testUniverse({
      name: "Atlas",
      metadata: { author: "Ana", language: " en " },
      chapters: [
        testChapter("one", words("first"), { order: 0, reviewed: true }),
        testChapter("two", words("second"), { order: 1 }),
        testChapter("three", words("third"), { order: 2, reviewed: true }),
      ],
      ...parts,
    }),
    "/books/atlas.fabulano",
  );
}

function withFormat(format: "epub" | "pdf" | "docx" | "markdown", change = {}) {
  universeStore.getState().setPublishSettings({ ...defaultPublishSettings(), format, ...change });
}

let exporting = false;
let sound = true;
const handlers = exportHandlers({
  isExporting: () => exporting,
  setExporting: (value) => void (exporting = value),
  soundEnabled: () => sound,
});

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  Object.assign(host, { saveAnswers: [], saveDialogs: [], messages: [], commands: [], failing: undefined, steps: [] });
  host.written.clear();
  exporting = false;
  sound = true;
  vi.mocked(playExportChime).mockClear();
  vi.mocked(bumpUsageCounter).mockClear();
  open();
});

describe("export handlers", () => {
  it("writes each format to the picked path through its builder, titled by the action and named beside the document", async () => {
    const cases = [
      ["epub", "export_epub", "Export EPUB", "/books/Atlas.epub"],
      ["pdf", "build_pdf", "Export PDF", "/books/Atlas.pdf"],
      ["docx", "build_zip", "Export DOCX", "/books/Atlas.docx"],
      ["markdown", undefined, "Export Markdown", "/books/Atlas.md"],
    ] as const;
    for (const [format, command, title, defaultPath] of cases) {
      withFormat(format);
      host.saveAnswers.push(`/out/book.${format}`);
      host.commands = [];
      await handlers.onExport();
      expect(host.saveDialogs.at(-1)).toMatchObject({ title, defaultPath });
      expect(host.commands.map((call) => call.name)).toEqual(command ? [command] : []);
      expect(host.written.has(`/out/book.${format}`)).toBe(true);
    }
    expect(typeof host.written.get("/out/book.markdown")).toBe("string");
    expect(playExportChime).toHaveBeenCalledTimes(4);
    // Only the EPUB counts.
    expect(bumpUsageCounter).toHaveBeenCalledTimes(1);
    expect(bumpUsageCounter).toHaveBeenCalledWith("epubExports");
    expect(exporting).toBe(false);
  });

  it.each([
    ["the book", () => handlers.onExport()],
    ["the glossary", () => handlers.onExportGlossary()],
  ])("asks where the Markdown of %s goes before building it, and builds nothing when cancelled", async (_what, exportIt) => {
    withFormat("markdown");
    host.saveAnswers.push("/out/book.md", null);
    await exportIt();
    await exportIt();
    expect(host.steps).toEqual(["dialog", "built", "dialog"]);
    expect([...host.written.keys()]).toEqual(["/out/book.md"]);
  });

  it("gives the book an identifier before the dialog, keeps it on cancel, and sends the trimmed language", async () => {
    await handlers.onExport();
    const identifier = universeStore.getState().universe!.metadata?.identifier;
    expect(identifier).toMatch(/^[0-9a-f-]{36}$/);
    expect(host.written.size).toBe(0);
    expect(playExportChime).not.toHaveBeenCalled();
    expect(bumpUsageCounter).not.toHaveBeenCalled();

    host.saveAnswers.push("/out/a.epub");
    await handlers.onExport();
    const { metadata, coverPng, resources } = host.commands[0].args as {
      metadata: { identifier: string; language: string };
      coverPng: number[];
      resources: unknown[];
    };
    expect(metadata).toMatchObject({ identifier, language: "en" });
    expect(coverPng).toEqual([137, 80]);
    expect(resources).toEqual([]);
  });

  it("adds the connection map as the EPUB's last resource when asked, never to a glossary-only EPUB", async () => {
    withFormat("epub", { epub: { ...defaultPublishSettings().epub, includeConnectionMap: true } });
    host.saveAnswers.push("/out/a.epub", "/out/g.epub");
    await handlers.onExport();
    await handlers.onExportGlossary();
    const [book, glossary] = host.commands.map((call) => call.args as { resources: { name: string; bytes: number[] }[] });
    expect(book.resources.map((resource) => resource.name)).toEqual(["connectionmap.png"]);
    expect(glossary.resources).toEqual([]);
    expect(host.saveDialogs[1].defaultPath).toBe("/books/Atlas-glossary.epub");
    expect(bumpUsageCounter).toHaveBeenCalledTimes(1);
  });

  it("shows a builder's failure in the error box and clears the busy flag after it", async () => {
    withFormat("docx");
    host.saveAnswers.push("/out/a.docx");
    host.failing = "build_zip";
    await handlers.onExport();
    expect(host.messages).toEqual([{ message: "Could not export: zip writer: duplicate entry", title: "Error", kind: "error" }]);
    expect(host.written.size).toBe(0);
    expect(playExportChime).not.toHaveBeenCalled();
    expect(exporting).toBe(false);
  });

  it("EPUB and PDF: both written; PDF cancelled gives the partial message; EPUB cancelled does nothing", async () => {
    host.saveAnswers.push("/out/a.epub", "/out/a.pdf");
    await handlers.onExportEpubAndPdf();
    expect([...host.written.keys()]).toEqual(["/out/a.epub", "/out/a.pdf"]);
    expect(host.messages).toEqual([]);

    host.saveAnswers.push("/out/b.epub", null);
    await handlers.onExportEpubAndPdf();
    expect(host.written.has("/out/b.epub")).toBe(true);
    expect(host.messages).toEqual([
      {
        message: "The EPUB was saved. The PDF was not — choosing the file was cancelled.",
        title: "Prepare publication",
      },
    ]);

    host.saveAnswers.push(null);
    await handlers.onExportEpubAndPdf();
    expect(host.saveDialogs).toHaveLength(5);
    expect(bumpUsageCounter).toHaveBeenCalledTimes(2);
    expect(playExportChime).toHaveBeenCalledTimes(2);
  });

  it("reviewed only: with none reviewed a message and no dialog; else exactly the reviewed chapters, stored exclusions kept", async () => {
    open({ chapters: [testChapter("draft", words("draft"))] });
    await handlers.onExportReviewed();
    expect(host.saveDialogs).toEqual([]);
    expect(host.messages).toEqual([{ message: "No chapter has been marked as reviewed yet.", title: "Prepare publication" }]);

    open();
    withFormat("markdown", { excludedChapterIds: ["three"] });
    host.saveAnswers.push("/out/r.md");
    sound = false;
    await handlers.onExportReviewed();
    const markdown = host.written.get("/out/r.md") as string;
    expect(markdown).toContain("first");
    expect(markdown).toContain("third");
    expect(markdown).not.toContain("second");
    expect(host.saveDialogs[0].defaultPath).toBe("/books/Atlas-reviewed.md");
    expect(universeStore.getState().universe!.publish?.excludedChapterIds).toEqual(["three"]);
    expect(playExportChime).not.toHaveBeenCalled();
  });

  it("starts one export at a time: a second click while the first dialog is open does nothing", async () => {
    let answer = (_path: string | null) => undefined as void;
    host.saveAnswers.push(new Promise((resolve) => (answer = resolve)));
    const first = handlers.onExport();
    const second = handlers.onExportEpubAndPdf();
    await second;
    expect(exporting).toBe(true);
    answer("/out/a.epub");
    await first;
    expect(host.saveDialogs).toHaveLength(1);
    expect([...host.written.keys()]).toEqual(["/out/a.epub"]);
    expect(exporting).toBe(false);
  });

  it("does nothing without an open universe", async () => {
    universeStore.getState().closeUniverse();
    for (const handler of Object.values(handlers)) await handler();
    expect(host.saveDialogs).toEqual([]);
    expect(host.messages).toEqual([]);
  });
});
