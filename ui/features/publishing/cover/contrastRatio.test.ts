// @vitest-environment node
import { describe, expect, it } from "vitest";
import { contrastRatio, relativeLuminance } from "./contrastRatio";

describe("contrastRatio", () => {
  it.each([
    ["black on white", "#000000", "#ffffff", 21],
    ["short hex forms, either order", "#FFF", "000", 21],
    ["equal colours", "#2b2620", "#2b2620", 1],
    ["the default white title on the default background", "#ffffff", "oklch(32% .04 60)", 12.8],
    ["dark ink on the default background", "#2b2620", "oklch(32% .04 60)", 1.17],
    ["copper on parchment", "#c98a54", "#e2d6b8", 2.0],
    ["oklch without a percent and in capitals, with deg", "OKLCH( 1 0 0deg )", "#000", 21],
  ])("%s", (_, first, second, expected) => {
    expect(contrastRatio(first, second)).toBeCloseTo(expected, 1);
  });

  it.each(["red", "rgb(0, 0, 0)", "#12345", "oklch(50% 0.1 30 / 0.5)", "oklch(50% 0.1 30rad)", "oklch(1.2.3 0 0)", ""])(
    "does not recognise %j",
    (color) => {
      expect(relativeLuminance(color)).toBeNull();
      expect(contrastRatio(color, "#fff")).toBeNull();
    },
  );

  it("clamps colours outside sRGB into it", () => {
    expect(relativeLuminance("oklch(100% 0.4 140)")).toBeLessThanOrEqual(1);
    expect(relativeLuminance("oklch(0% 0.4 140)")).toBeGreaterThanOrEqual(0);
  });
});
