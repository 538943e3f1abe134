// @vitest-environment node
import { afterAll, afterEach, describe, expect, it, vi } from "vitest";
import { dateKey } from "./dateKey";
import { newId } from "./newId";
import { nowIso } from "./nowIso";

describe("dateKey", () => {
  afterAll(() => {
    vi.unstubAllEnvs();
  });

  it.each([
    ["Europe/Berlin", "2025-03-10T23:30:00.000Z", "2025-03-11"],
    ["America/Sao_Paulo", "2025-03-11T01:30:00.000Z", "2025-03-10"],
    ["UTC", "2025-01-05T00:00:00.000Z", "2025-01-05"],
  ])("in %s gives the local date of %s", (timeZone, instant, expected) => {
    vi.stubEnv("TZ", timeZone);
    expect(dateKey(new Date(instant))).toBe(expected);
  });
});

describe("nowIso", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("writes UTC with milliseconds and the suffix Z", () => {
    vi.useFakeTimers({ now: new Date("2025-03-10T23:30:05.007Z") });
    expect(nowIso()).toBe("2025-03-10T23:30:05.007Z");
  });
});

describe("newId", () => {
  it("makes distinct lower-case UUIDs of version 4", () => {
    const ids = Array.from({ length: 50 }, newId);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(new Set(ids).size).toBe(ids.length);
  });
});
