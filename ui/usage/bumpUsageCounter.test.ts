import { beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "../preferences/fakePreferencesHost";
import { bumpUsageCounter } from "./bumpUsageCounter";
import { updateUsageCounters } from "./updateUsageCounters";

vi.mock("../host", async () => ({
  keyValueStore: (await import("../preferences/fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

const storedCounters = () => host.onDisk().analyticsCounters;

beforeEach(() => host.reset());

describe("bumpUsageCounter", () => {
  it("stores the whole record, in order, when nothing was counted yet", async () => {
    await bumpUsageCounter("chaptersCreated");
    expect(JSON.stringify(storedCounters())).toBe(
      '{"chaptersCreated":1,"entitiesCreated":0,"universesCreated":0,"epubExports":0,"versionRestores":0,"cardsShared":0}',
    );
  });

  it("counts every one of many bumps started together", async () => {
    await Promise.all([
      bumpUsageCounter("chaptersCreated"),
      bumpUsageCounter("chaptersCreated"),
      bumpUsageCounter("epubExports"),
      bumpUsageCounter("chaptersCreated"),
      bumpUsageCounter("cardsShared"),
    ]);
    expect(storedCounters()).toMatchObject({ chaptersCreated: 3, epubExports: 1, cardsShared: 1 });
  });

  it("loses no bump to another update of the counters running at the same time", async () => {
    host.reset({ analyticsCounters: { chaptersCreated: 2 } });
    // As a delivered report does: take away the two it sent.
    await Promise.all([
      bumpUsageCounter("chaptersCreated"),
      updateUsageCounters((counters) => ({ ...counters, chaptersCreated: counters.chaptersCreated - 2 })),
    ]);
    expect(storedCounters()).toMatchObject({ chaptersCreated: 1 });
  });

  it("resolves when the count cannot be stored, and later bumps still count", async () => {
    host.reset({ analyticsCounters: { versionRestores: 5 } });
    host.fail("save");
    await expect(bumpUsageCounter("versionRestores")).resolves.toBeUndefined();
    host.reset({ analyticsCounters: { versionRestores: 5 } });
    await bumpUsageCounter("versionRestores");
    expect(storedCounters()).toMatchObject({ versionRestores: 6 });
  });
});
