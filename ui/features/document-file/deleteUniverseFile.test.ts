import { beforeEach, describe, expect, it, vi } from "vitest";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { deleteUniverseFile } from "./deleteUniverseFile";
import { serializeAutosaveFile } from "./model";
import { AutosaveSlot } from "./autosave";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

const ATLAS = testUniverse();
const OTHER = testUniverse({ id: "other" });
const PREFERENCES = {
  lastOpenedFile: "/atlas.fabulano",
  recentFiles: ["/atlas.fabulano"],
  recentFileNames: { "/atlas.fabulano": "Atlas" },
};

// The slot as the page of each test knows it.
let slot = new AutosaveSlot();
beforeEach(() => {
  universeStore.getState().closeUniverse();
  slot = new AutosaveSlot();
});

describe("deleteUniverseFile", () => {
  it("deletes the file, forgets it as the one to reopen and closes it, keeping the recent entry", async () => {
    host.reset({ files: { "/atlas.fabulano": "{}" }, preferences: PREFERENCES });
    universeStore.getState().setUniverse(ATLAS, "/atlas.fabulano");
    await deleteUniverseFile(slot);
    expect(host.files.has("/atlas.fabulano")).toBe(false);
    expect(host.preferences()).toEqual({ recentFiles: ["/atlas.fabulano"], recentFileNames: { "/atlas.fabulano": "Atlas" } });
    expect(universeStore.getState()).toMatchObject({ universe: null, filePath: null, isDirty: false });
  });

  it("removes no file for a never-saved universe", async () => {
    host.reset({ preferences: PREFERENCES });
    universeStore.getState().newUniverse("Atlas");
    await deleteUniverseFile(slot);
    expect(host.log).not.toContainEqual(expect.stringMatching(/^remove/));
    expect(host.preferences()).not.toHaveProperty("lastOpenedFile");
    expect(universeStore.getState().universe).toBeNull();
  });

  it.each([
    ["deletes the autosave copy of this universe", ATLAS, false],
    ["keeps the autosave copy of another universe", OTHER, true],
  ])("%s", async (_, autosaved, kept) => {
    host.reset({ files: { "/atlas.fabulano": "{}", [AUTOSAVE_PATH]: serializeAutosaveFile(autosaved) } });
    universeStore.getState().setUniverse(ATLAS, "/atlas.fabulano");
    await deleteUniverseFile(slot);
    expect(host.files.has(AUTOSAVE_PATH)).toBe(kept);
  });

  it("leaves what it did in place when the file cannot be removed", async () => {
    host.reset({ files: { "/atlas.fabulano": "{}" }, preferences: PREFERENCES });
    host.fail("remove", "/atlas.fabulano", "permission denied");
    universeStore.getState().setUniverse(ATLAS, "/atlas.fabulano");
    await expect(deleteUniverseFile(slot)).rejects.toBe("permission denied");
    expect(universeStore.getState().filePath).toBe("/atlas.fabulano");
    expect(host.preferences()).toEqual(PREFERENCES);
  });
});
