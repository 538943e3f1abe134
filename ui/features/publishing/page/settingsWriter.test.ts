import { beforeEach, describe, expect, it } from "vitest";
import { defaultPublishSettings } from "../../universe/defaultPublishSettings";
import type { Universe } from "../../universe/model";
import { universeStore } from "../../universe/store";
import { testUniverse } from "../../universe/testUniverse";
import { addPreset, applyPreset } from "./publishPresets";
import { settingsWriter } from "./settingsWriter";

// Settings another program or a later version stored: values this version cannot read, texts, presets of
// another shape and keys of its own.
const foreign = () => ({
  ...defaultPublishSettings(),
  format: "epub",
  frontMatter: { ...defaultPublishSettings().frontMatter, rightsPageText: "© {autor}", dedicationText: "Para Ana" },
  mentions: "footnotes",
  tocDepth: 3,
  typography: { ...defaultPublishSettings().typography, lineHeight: "1.4", kerning: true },
  pdf: { pageSize: "letter", pageNumbers: true, runningHead: false },
  presets: [{ id: "p1", label: "Beta" }, "antigo", { id: "p2", name: "Prova", settings: { format: "pdf" } }],
  layout: { bleedMm: 3 },
});

const stored = () => universeStore.getState().universe!.publish as unknown as Record<string, unknown>;

// Each key of `after` that is not in `before`, or differs from it.
const changedKeys = (before: Record<string, unknown>, after: Record<string, unknown>) =>
  [...new Set([...Object.keys(before), ...Object.keys(after)])].filter(
    (key) => JSON.stringify(before[key]) !== JSON.stringify(after[key]),
  );

beforeEach(() =>
  universeStore.getState().setUniverse(testUniverse({ publish: foreign() as unknown as Universe["publish"] }), "/a.fabulano"),
);

describe("a publishing choice over settings this version cannot all read", () => {
  it.each([
    ["a format", () => settingsWriter.change({ format: "pdf" }), ["format"]],
    ["no table of contents", () => settingsWriter.change({ tocDepth: undefined }), ["tocDepth"]],
    ["a font", () => settingsWriter.changeGroup("typography", { font: "Georgia" }), ["typography"]],
    ["a page number switch", () => settingsWriter.changeGroup("pdf", { pageNumbers: false }), ["pdf"]],
  ])("writes %s alone, keeping every other stored value", (_, choose, keys) => {
    const before = stored();
    choose();
    expect(changedKeys(before, stored())).toEqual(keys);
    const group = keys[0] as keyof typeof before;
    if (typeof before[group] === "object") {
      const members = changedKeys(before[group] as Record<string, unknown>, stored()[group] as Record<string, unknown>);
      expect(members).toHaveLength(1);
    }
  });

  it("saves a preset beside the stored ones it cannot read", () => {
    addPreset("Nova");
    const presets = stored().presets as unknown[];
    expect(presets.slice(0, 3)).toEqual(foreign().presets);
    expect(changedKeys(foreign(), stored()).sort()).toEqual(["activePresetId", "presets"]);
  });

  it("applies a preset keeping the stored presets and the keys of a later version", async () => {
    addPreset("Nova");
    settingsWriter.change({ format: "docx" });
    const preset = (stored().presets as { name?: string }[]).find((item) => item.name === "Nova")!;
    await applyPreset(preset as never);
    expect(stored()).toMatchObject({ format: "epub", layout: { bleedMm: 3 } });
    expect((stored().presets as unknown[]).slice(0, 3)).toEqual(foreign().presets);
  });

  it("starts settings never stored from the complete defaults", () => {
    universeStore.getState().setUniverse(testUniverse(), "/b.fabulano");
    settingsWriter.change({ format: "pdf" });
    expect(stored()).toEqual({ ...defaultPublishSettings(), format: "pdf" });
  });
});
