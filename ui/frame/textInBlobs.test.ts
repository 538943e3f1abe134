// @vitest-environment node
import { describe, expect, it } from "vitest";
import { textInBlobs, textOfBlobs } from "./textInBlobs";

const SLICE = 1 << 20;

describe("a text in Blobs", () => {
  it.each([
    ["a data URL of a few slices", `data:image/jpeg;base64,${"QUJD".repeat(600_000)}`],
    ["a surrogate pair across a slice's end", `${"a".repeat(SLICE - 1)}😀ção${"é".repeat(SLICE)}🙂`],
    ["an empty text", ""],
  ])("reads back whole: %s", async (_, text) => {
    const slices = await textInBlobs(text);
    expect(slices.length).toBe(Math.ceil(text.length / SLICE));
    expect(await textOfBlobs(slices)).toBe(text);
  });
});
