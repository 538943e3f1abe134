// @vitest-environment node
import { describe, expect, it } from "vitest";
import { dataUrlBytesInBlobs } from "./dataUrlBytesInBlobs";

const bytesOf = async (parts: Blob[]) => new Uint8Array(await new Blob(parts).arrayBuffer());

describe("dataUrlBytesInBlobs", () => {
  it("decodes a data URL longer than one slice into Blobs whose bytes in order are the picture's", async () => {
    const picture = Uint8Array.from({ length: 1_000_003 }, (_, index) => (index * 7919) % 256);
    const dataUrl = `data:image/jpeg;base64,${Buffer.from(picture).toString("base64")}`;
    const decoded = await dataUrlBytesInBlobs(dataUrl);
    expect(decoded?.type).toBe("image/jpeg");
    expect(decoded!.parts.length).toBeGreaterThan(1);
    // Compared whole at once: an element-wise comparison of a megabyte takes seconds.
    expect(Buffer.from(await bytesOf(decoded!.parts)).equals(picture)).toBe(true);
  });

  it.each([
    ["a URL that is not Base64", "data:image/svg+xml,%3Csvg%3E"],
    ["broken Base64", "data:image/png;base64,iVBO*R"],
    ["no data URL", "https://example.org/a.png"],
  ])("answers null for %s", async (_, dataUrl) => {
    expect(await dataUrlBytesInBlobs(dataUrl)).toBeNull();
  });
});
