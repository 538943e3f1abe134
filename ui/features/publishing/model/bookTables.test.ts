import { describe, expect, it, vi } from "vitest";
import { fontStack, normalizeBodyFont } from "./bodyFonts";
import { EMBEDDABLE_FONTS, isEmbeddableFont, loadEmbeddedFonts } from "./embeddableFonts";

describe("body fonts", () => {
  it.each([
    ["Georgia", "Georgia"],
    ["Public Sans", "Public Sans"],
    ["Times", "Lora"],
    ["", "Lora"],
    [undefined, "Lora"],
  ])("normalizes %j to %s", (name, expected) => {
    expect(normalizeBodyFont(name)).toBe(expected);
  });

  it("writes an unknown font first in its own stack", () => {
    expect(fontStack("Times")).toBe('"Times", Georgia, serif');
    expect(fontStack("Public Sans")).toBe('"Public Sans", "Helvetica Neue", Arial, sans-serif');
  });

  it("has files to embed for Lora and Public Sans only", () => {
    expect([isEmbeddableFont("Lora"), isEmbeddableFont("Public Sans"), isEmbeddableFont("Georgia")]).toEqual([true, true, false]);
  });
});

const WOFF = new Uint8Array([0x77, 0x4f, 0x46, 0x46, 0, 1, 0, 0]);
const ENTRY_PAGE = new TextEncoder().encode("<!doctype html><html></html>");

function answering(body: Uint8Array, status = 200) {
  return vi.fn(async (_url: string) => new Response(body.slice(), { status }));
}

describe("loadEmbeddedFonts", () => {
  it("gives the font's four files as woff resources in table order", async () => {
    const fetchAsset = answering(WOFF);
    const resources = await loadEmbeddedFonts("Lora", fetchAsset);
    expect(resources.map((resource) => resource.name)).toEqual([
      "lora-400.woff",
      "lora-400i.woff",
      "lora-700.woff",
      "lora-700i.woff",
    ]);
    expect(resources.every((resource) => resource.mime === "font/woff")).toBe(true);
    expect([...resources[0].bytes]).toEqual([...WOFF]);
    const loraUrls = EMBEDDABLE_FONTS.filter((row) => row.font === "Lora").map((row) => row.assetUrl);
    expect(fetchAsset.mock.calls.map(([url]) => url)).toEqual(loraUrls);
  });

  it("fetches nothing for a font without files", async () => {
    const fetchAsset = answering(WOFF);
    expect(await loadEmbeddedFonts("Georgia", fetchAsset)).toEqual([]);
    expect(fetchAsset).not.toHaveBeenCalled();
  });

  it("refuses the entry page answered for a wrong address instead of embedding it", async () => {
    await expect(loadEmbeddedFonts("Public Sans", answering(ENTRY_PAGE))).rejects.toThrow(
      /public-sans-400\.woff .*não é um arquivo WOFF/,
    );
  });

  it("fails as a whole when one file is not served", async () => {
    let calls = 0;
    const fetchAsset = vi.fn(async () => new Response(WOFF.slice(), { status: ++calls === 3 ? 404 : 200 }));
    await expect(loadEmbeddedFonts("Lora", fetchAsset)).rejects.toThrow(/lora-700\.woff .*HTTP 404/);
  });

  it("points every row at a real woff file of the font packages", async () => {
    const { readFile } = await import("node:fs/promises");
    for (const row of EMBEDDABLE_FONTS) {
      // Tests run from the repository's root, where the bundler's development addresses begin.
      const bytes = await readFile(`${process.cwd()}${row.assetUrl}`);
      expect([...bytes.subarray(0, 4)], row.fileName).toEqual([...WOFF.subarray(0, 4)]);
    }
  });
});
