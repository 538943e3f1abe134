import { beforeEach, describe, expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { addRecentFile, getRecentFileName, getRecentFiles, removeRecentFile } from "./recentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

beforeEach(() => host.reset());

describe("addRecentFile", () => {
  it("keeps the five newest, newest first, and makes the path the one to reopen", async () => {
    for (const name of ["a", "b", "c", "d", "e", "f"]) await addRecentFile(`/${name}.fabulano`, name.toUpperCase());
    expect(await getRecentFiles()).toEqual(["/f.fabulano", "/e.fabulano", "/d.fabulano", "/c.fabulano", "/b.fabulano"]);
    expect(host.preferences()).toMatchObject({ lastOpenedFile: "/f.fabulano" });
  });

  it("moves a listed path to the front and keeps names for the listed paths only, in list order", async () => {
    host.reset({
      preferences: {
        recentFiles: ["/a", "/b", "/c"],
        recentFileNames: { "/gone": "Gone", "/c": "C", "/b": "", "/a": "A" },
      },
    });
    await addRecentFile("/c", "C2");
    const stored = host.preferences();
    expect(stored.recentFiles).toEqual(["/c", "/a", "/b"]);
    expect(JSON.stringify(stored.recentFileNames)).toBe('{"/c":"C2","/a":"A"}');
  });

  it("leaves the names alone for a universe without a name", async () => {
    host.reset({ preferences: { recentFileNames: { "/gone": "Gone" } } });
    await addRecentFile("/a", "");
    expect(host.preferences().recentFileNames).toEqual({ "/gone": "Gone" });
    expect(await getRecentFileName("/a")).toBeNull();
  });

  it("loses no path to another change made at the same time", async () => {
    await Promise.all([addRecentFile("/a", "A"), addRecentFile("/b", "B"), removeRecentFile("/zzz")]);
    expect(await getRecentFiles()).toEqual(["/b", "/a"]);
    expect(host.preferences().recentFileNames).toEqual({ "/b": "B", "/a": "A" });
  });
});

describe("getRecentFiles", () => {
  it.each([
    ["nothing stored", {}, []],
    ["only the document to reopen", { lastOpenedFile: "/x" }, ["/x"]],
    ["an empty list", { recentFiles: [], lastOpenedFile: "/x" }, ["/x"]],
    ["a damaged list", { recentFiles: "/a", lastOpenedFile: "/x" }, ["/x"]],
  ])("with %s gives the list shown", async (_, preferences, expected) => {
    host.reset({ preferences });
    expect(await getRecentFiles()).toEqual(expected);
  });
});

describe("removeRecentFile", () => {
  it("drops the path and forgets it as the document to reopen, keeping its name", async () => {
    host.reset({ preferences: { recentFiles: ["/a", "/b"], lastOpenedFile: "/a", recentFileNames: { "/a": "A" } } });
    await removeRecentFile("/a");
    expect(host.preferences()).toEqual({ recentFiles: ["/b"], recentFileNames: { "/a": "A" } });
  });
});
