import { describe, expect, it } from "vitest";
import { testUniverse } from "../../universe/testUniverse";
import { defaultPublishSettings } from "../../universe/defaultPublishSettings";
import { getPublishSettings } from "../../universe/read/getPublishSettings";
import { presetSnapshot } from "./presetSnapshot";
import type { PublishSettings } from "../../universe/PublishSettings";
import { readPublishSettings } from "../../universe/read/readPublishSettings";
import { withGroupChange, withSettingsChange } from "./changedSettings";

function storedWith(change: Record<string, unknown>): Record<string, unknown> {
  return { ...defaultPublishSettings(), ...change };
}

describe("reading stored settings", () => {
  it("gives the defaults to a universe without settings, with fresh lists on every call", () => {
    const first = getPublishSettings(testUniverse());
    const second = getPublishSettings(testUniverse());
    expect(first).toEqual(defaultPublishSettings());
    expect(first).toMatchObject({
      format: "epub",
      tocDepth: 2,
      frontMatter: { titlePage: true, rightsPage: true },
      backMatter: { glossary: true },
      typography: { font: "Lora", sizePt: 11, lineHeight: 1.6, chapterOpening: "dropCap", sceneSeparator: "fleuron" },
      pdf: { pageSize: "trade", pageNumbers: true, runningHead: true },
      fileNameTemplate: "{titulo}",
    });
    expect(first.excludedChapterIds).not.toBe(second.excludedChapterIds);
    expect(first.glossary.excludedCategoryIds).not.toBe(second.glossary.excludedCategoryIds);
  });

  it("reads well-formed settings back unchanged", () => {
    const stored: PublishSettings = {
      ...defaultPublishSettings(),
      format: "pdf",
      excludedChapterIds: ["c2"],
      frontMatter: { ...defaultPublishSettings().frontMatter, rightsPageText: "© {ano}", dedication: true },
      typography: { font: "Times", sizePt: 12.5, lineHeight: 1.45, chapterOpening: "none", sceneSeparator: "dash" },
      presets: [{ id: "p1", name: "Beta", settings: presetSnapshot(defaultPublishSettings()) }],
      activePresetId: "p1",
    };
    expect(readPublishSettings(structuredClone(stored))).toEqual(stored);
  });

  const defaults = defaultPublishSettings();
  it.each<[string, Record<string, unknown>, (settings: PublishSettings) => unknown, unknown]>([
    ["a missing group", storedWith({ typography: undefined }), (s) => s.typography, defaults.typography],
    ["a group that is not a record", storedWith({ frontMatter: [true] }), (s) => s.frontMatter, defaults.frontMatter],
    ["a missing pdf group", storedWith({ pdf: undefined }), (s) => s.pdf, defaults.pdf],
    ["a missing key in a group", storedWith({ typography: { font: "Georgia" } }), (s) => s.typography.sizePt, 11],
    ["the other keys of that group", storedWith({ typography: { font: "Georgia" } }), (s) => s.typography.font, "Georgia"],
    ["a missing top-level key", storedWith({ format: undefined }), (s) => s.format, "epub"],
    ["a format outside the list", storedWith({ format: "odt" }), (s) => s.format, "epub"],
    [
      "a flag stored as text",
      storedWith({ backMatter: { glossary: "false", aboutAuthor: true } }),
      (s) => s.backMatter,
      { glossary: true, aboutAuthor: true },
    ],
    [
      "a size stored as text",
      storedWith({ typography: { ...defaults.typography, sizePt: "12" } }),
      (s) => s.typography.sizePt,
      11,
    ],
    ["a list that is not a list", storedWith({ excludedChapterIds: "c1" }), (s) => s.excludedChapterIds, []],
    ["non-text ids in a list", storedWith({ chapterOrder: ["c1", 2, null, "c3"] }), (s) => s.chapterOrder, ["c1", "c3"]],
    [
      "an optional text of the wrong type",
      storedWith({ frontMatter: { ...defaults.frontMatter, dedicationText: 7 } }),
      (s) => "dedicationText" in s.frontMatter,
      false,
    ],
    ["a contents depth out of range", storedWith({ tocDepth: 3 }), (s) => s.tocDepth, 2],
    ["a watermark of the wrong type", storedWith({ epub: { ...defaults.epub, watermark: false } }), (s) => s.epub.watermark, ""],
  ])("reads %s as the default", (_case, stored, pick, expected) => {
    expect(pick(readPublishSettings(JSON.parse(JSON.stringify(stored))))).toEqual(expected);
  });

  it.each([
    ["a line height far below the range", { lineHeight: -1e308 }, { lineHeight: 1.1 }],
    ["a line height above it", { lineHeight: 40 }, { lineHeight: 2 }],
    ["a size far above the range", { sizePt: 1e9 }, { sizePt: 16 }],
    ["a size below it", { sizePt: 0 }, { sizePt: 8 }],
  ])("reads %s as the nearest value the page offers", (_case, typography, expected) => {
    const stored = storedWith({ typography: { ...defaults.typography, ...typography } });
    expect(readPublishSettings(stored).typography).toMatchObject(expected);
  });

  it("keeps a removed table of contents removed", () => {
    const { tocDepth: _removed, ...stored } = defaultPublishSettings();
    const settings = getPublishSettings(testUniverse({ publish: stored as PublishSettings }));
    expect(settings).not.toHaveProperty("tocDepth");
  });

  it.each([null, "epub", 3, []])("reads a stored value %j that is no record as the defaults", (stored) => {
    expect(readPublishSettings(stored)).toEqual(defaultPublishSettings());
  });

  it("leaves out presets without id, name or settings and reads the rest over the defaults", () => {
    const stored = storedWith({
      presets: [{ id: "p1", name: "Beta", settings: { format: "pdf" } }, { id: "p2", settings: {} }, "p3", null],
    });
    const presets = readPublishSettings(stored).presets!;
    expect(presets.map((preset) => preset.id)).toEqual(["p1"]);
    const { tocDepth: _missing, ...expected } = { ...presetSnapshot(defaultPublishSettings()), format: "pdf" };
    expect(presets[0].settings).toEqual(expected);
  });
});

describe("keys a later version wrote", () => {
  it("are carried through every level, in the settings and the presets, and survive the next change", () => {
    const stored = storedWith({
      layout: { bleedMm: 3 },
      typography: { ...defaultPublishSettings().typography, kerning: true },
      presets: [{ id: "p1", name: "Beta", colour: "teal", settings: storedWith({ audio: "off" }) }],
      activePresetId: "p1",
    });
    const read = readPublishSettings(stored);
    expect(read).toMatchObject({ layout: { bleedMm: 3 }, typography: { kerning: true } });
    expect(read.presets![0]).toMatchObject({ colour: "teal", settings: { audio: "off" } });
    const changed = withGroupChange(withSettingsChange(read, { format: "pdf" }), "typography", { sizePt: 12 });
    expect(readPublishSettings(JSON.parse(JSON.stringify(changed)))).toMatchObject({
      format: "pdf",
      layout: { bleedMm: 3 },
      typography: { kerning: true, sizePt: 12 },
      presets: [{ colour: "teal", settings: { audio: "off" } }],
    });
  });

  it("never stand in for the presets and the active preset", () => {
    const read = readPublishSettings(storedWith({ presets: "none", activePresetId: 7 }));
    expect(read).not.toHaveProperty("presets");
    expect(read).not.toHaveProperty("activePresetId");
  });
});

describe("presetSnapshot", () => {
  it("drops the presets and the active preset so presets never nest", () => {
    const settings: PublishSettings = {
      ...defaultPublishSettings(),
      presets: [{ id: "p1", name: "A", settings: presetSnapshot(defaultPublishSettings()) }],
      activePresetId: "p1",
    };
    const snapshot = presetSnapshot(settings);
    expect(snapshot).not.toHaveProperty("presets");
    expect(snapshot).not.toHaveProperty("activePresetId");
    expect(snapshot.typography).toBe(settings.typography);
  });
});
