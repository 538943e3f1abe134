import { describe, expect, it } from "vitest";
import { truncateForCard } from "./truncateForCard";

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

// Words of nine letters and a space: a space at every tenth position.
const words = (length: number) => "abcdefghi ".repeat(Math.ceil(length / 10)).slice(0, length);

describe("truncateForCard", () => {
  it("cuts a 1,500-character passage at its last space within 1,200 characters", () => {
    const body = truncateForCard(words(1500));
    expect(body).toBe(`${words(1199).trimEnd()}…`);
    expect(body.length).toBeLessThanOrEqual(1201);
  });

  it("cuts hard at 1,200 characters when the last space lies before character 720", () => {
    const text = `${"a".repeat(700)} ${"b".repeat(799)}`;
    expect(truncateForCard(text)).toBe(`${"a".repeat(700)} ${"b".repeat(499)}…`);
  });

  it("keeps a text of exactly 1,200 characters whole", () => {
    const text = "x".repeat(1200);
    expect(truncateForCard(text)).toBe(text);
  });

  it("turns line breaks and runs of spaces into single spaces, trimmed", () => {
    expect(truncateForCard("  Era\n\numa   vez\t ")).toBe("Era uma vez");
  });

  it.each([
    ["an emoji across the cut moves the cut before it", `${"a".repeat(1199)}😀tail`, `${"a".repeat(1199)}…`],
    ["an emoji ending at the cut stays whole", `${"a".repeat(1198)}😀tail`, `${"a".repeat(1198)}😀…`],
  ])("%s", (_, text, expected) => {
    const body = truncateForCard(text);
    expect(body).toBe(expected);
    expect(body).not.toMatch(LONE_SURROGATE);
  });

  it("uses the given maximum", () => {
    expect(truncateForCard("one two three four five six", 20)).toBe("one two three four…");
  });
});
