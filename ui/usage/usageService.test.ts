import { describe, expect, it } from "vitest";
import { usageServiceKey } from "./usageService";

describe("usageServiceKey", () => {
  it.each([
    ["a real key", "eyJhbGciOi.x.y", "eyJhbGciOi.x.y"],
    ["the placeholder", "usage-key-not-set", null],
    ["nothing", "", null],
  ])("gives %s as %s", (_, key, expected) => {
    expect(usageServiceKey(key, "usage-key-not-set")).toBe(expected);
  });
});
