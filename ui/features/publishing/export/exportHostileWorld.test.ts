import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { universeStore } from "../../universe/store";
import { testChapter, testEntity, testUniverse } from "../../universe/testUniverse";
import { doc, mention, paragraph, text } from "../../rich-text/testDocuments";
import { exportCurrentFormat, exportGlossaryOnly, exportReviewedOnly } from "./exportEntries";

// The host as an export meets it: the save dialog answers a path, each builder answers the request it was sent,
// and every file written is kept by path.
const host = vi.hoisted(() => ({ written: new Map<string, string>(), requests: [] as string[] }));
vi.mock("../../../host", async (original) => {
  const real = await original<typeof import("../../../host")>();
  const decoded = (bytes: Uint8Array | string) => (typeof bytes === "string" ? bytes : new TextDecoder().decode(bytes));
  return {
    ...real,
    dialogService: { ...real.dialogService, save: async (options: { defaultPath?: string }) => `/books/${options.defaultPath}` },
    fileService: {
      ...real.fileService,
      writeText: async (path: string, written: Uint8Array | string) => void host.written.set(path, decoded(written)),
      writeBytes: async (path: string, written: Uint8Array) => void host.written.set(path, decoded(written)),
    },
    invokeHostBuilder: async (_: string, request: Uint8Array) => (host.requests.push(decoded(request)), request),
  };
});

const TIME = "2025-03-01T10:00:00.000Z";
const told = doc(paragraph(text("A maré sobe em "), mention("porto", "Porto"), text(".")));

// A world of another program: texts that are no documents, items that are no records, a date that is no text.
function hostileWorld(change: Record<string, unknown>): Universe {
  const universe = testUniverse({
    name: "Hostil",
    entities: [testEntity("porto", "Porto", { summary: "Cais" })],
    chapters: [testChapter("um", told, { reviewed: true }), testChapter("dois", told)],
  });
  return { ...universe, ...change, updatedAt: TIME } as unknown as Universe;
}

const FORMATS = ["epub", "pdf", "docx", "markdown"] as const;
const HOSTILE: readonly [string, Record<string, unknown>][] = [
  ["a chapter whose text is null", { chapters: [{ ...testChapter("um", told), content: null }, testChapter("dois", told)] }],
  [
    "a chapter without a text",
    { chapters: [{ ...testChapter("um", told), content: undefined }, testChapter("dois", told, { reviewed: true })] },
  ],
  [
    "a chapter list with items that are no records",
    { chapters: [null, 7, "capítulo", testChapter("um", told, { reviewed: true })] },
  ],
  ["a publication date that is no text", { metadata: { publishedAt: { ano: 2025 }, author: 42 } }],
  ["an entity list with items that are no records", { entities: [null, "Porto", testEntity("porto", "Porto")] }],
];

beforeEach(() => {
  host.written.clear();
  host.requests.length = 0;
  LocaleStore.getState().setLocale("en");
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
  universeStore.getState().closeUniverse();
});

describe("exports of a world another program wrote", () => {
  const cases = HOSTILE.flatMap(([name, change]) => FORMATS.map((format) => [name, format, change] as const));

  it.each(cases)("with %s write the book as %s", async (_, format, change) => {
    const world = hostileWorld({ ...change, publish: undefined });
    universeStore.getState().setUniverse(world, "/hostil.fabulano");
    const settings = { ...(await import("../../universe/defaultPublishSettings")).defaultPublishSettings(), format };
    universeStore.getState().setPublishSettings(settings);
    expect(await exportCurrentFormat()).toBe(format);
    expect(await exportGlossaryOnly()).toBe(format);
    expect(await exportReviewedOnly()).not.toBeUndefined();
    expect(host.written.size).toBeGreaterThanOrEqual(2);
    for (const book of host.written.values()) expect(book).toContain("Porto");
  });
});
