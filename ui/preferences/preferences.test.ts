import { beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "./fakePreferencesHost";
import { localePreference } from "./localePreference";
import { readPreference, writePreference, type PreferenceKey } from "./preferences";

vi.mock("../host", async () => ({
  keyValueStore: (await import("./fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

const ZERO_COUNTERS = {
  chaptersCreated: 0,
  entitiesCreated: 0,
  universesCreated: 0,
  epubExports: 0,
  versionRestores: 0,
  cardsShared: 0,
};

beforeEach(() => host.reset());

describe("readPreference", () => {
  // [key, default, a wrongly typed value]
  it.each<[PreferenceKey, unknown, unknown]>([
    ["collapsedSections", [], ["chapters", 3]],
    ["locale", undefined, "pt-BR"],
    ["themePreference", "light", "blue"],
    ["soundEnabled", true, "false"],
    ["onboardingSeen", false, 1],
    ["analyticsConsent", undefined, "yes"],
    ["analyticsInstallId", undefined, 42],
    ["analyticsCounters", ZERO_COUNTERS, "many"],
    ["updateCheckEnabled", true, 0],
    ["updateCheckLastAt", 0, "yesterday"],
    ["updateNoticeDismissedVersion", undefined, false],
  ])("%s reads as its default when missing, null or wrongly typed", async (key, fallback, wrong) => {
    expect(await readPreference(key)).toEqual(fallback);
    for (const stored of [null, wrong]) {
      host.reset({ [key]: stored });
      expect(await readPreference(key)).toEqual(fallback);
    }
  });

  it.each<[PreferenceKey, unknown]>([
    ["collapsedSections", ["tags", "c1"]],
    ["locale", "en"],
    ["themePreference", "dark"],
    ["soundEnabled", false],
    ["onboardingSeen", true],
    ["analyticsConsent", false],
    ["updateCheckEnabled", false],
    ["updateCheckLastAt", 1_700_000_000_000],
    ["updateNoticeDismissedVersion", "2.0.0"],
  ])("%s takes a stored value of its type as it is", async (key, stored) => {
    host.reset({ [key]: stored });
    expect(await readPreference(key)).toEqual(stored);
  });

  it("reads each counter on its own, a damaged one as 0", async () => {
    host.reset({ analyticsCounters: { chaptersCreated: 4, epubExports: -1, cardsShared: 1.5, versionRestores: "2" } });
    expect(await readPreference("analyticsCounters")).toEqual({ ...ZERO_COUNTERS, chaptersCreated: 4 });
  });
});

describe("the preferences file", () => {
  // A fresh module keeps the handle of earlier tests out.
  async function freshPreferences() {
    vi.resetModules();
    return import("./preferences");
  }

  it("is loaded once for all readers and writers", async () => {
    const { readPreference, writePreference } = await freshPreferences();
    await Promise.all([readPreference("soundEnabled"), writePreference("onboardingSeen", true)]);
    await readPreference("locale");
    expect(host.loads).toEqual(["preferences.json"]);
  });

  it("is loaded again on the next use after a failed load", async () => {
    const { readPreference } = await freshPreferences();
    host.fail("load");
    await expect(readPreference("soundEnabled")).rejects.toBe("load failed");
    host.reset({ soundEnabled: false });
    expect(await readPreference("soundEnabled")).toBe(false);
  });
});

describe("writePreference", () => {
  it("saves the file after the write, keeping the other keys", async () => {
    host.reset({ locale: "en" });
    await writePreference("themePreference", "dark");
    expect(host.onDisk()).toEqual({ locale: "en", themePreference: "dark" });
  });

  it("rejects when the file cannot be saved", async () => {
    host.fail("save");
    await expect(writePreference("soundEnabled", false)).rejects.toBe("save failed");
  });
});

describe("localePreference", () => {
  it("hands over the stored value as it is and stores a pick", async () => {
    host.reset({ locale: "pt-BR" });
    expect(await localePreference.load()).toBe("pt-BR");
    await localePreference.save("en");
    expect(host.onDisk()).toEqual({ locale: "en" });
  });
});
