import { beforeEach, describe, expect, it, vi } from "vitest";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { parseDocumentFile } from "./model";
import { duplicateUniverse } from "./duplicateUniverse";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const ATLAS = testUniverse({
  chapters: [testChapter("c1")],
  entities: [testEntity("e1", "Ana")],
  writingStats: { dailyWords: { "2025-01-01": 10 }, lastKnownTotal: 10 },
  versionSnapshots: [{ timestamp: "t", contentHash: "0", data: "" }],
  metadata: { identifier: "urn:uuid:book", isbn: "978-0" },
  worldMap: { dataUrl: "data:image/jpeg;base64," },
});
const store = () => universeStore.getState();

beforeEach(() => {
  host.reset({ files: { [AUTOSAVE_PATH]: "slot" }, preferences: { recentFiles: ["/atlas.fabulano"] } });
  store().setUniverse(ATLAS, "/atlas.fabulano");
  store().updateChapter("c1", { title: "unsaved title" });
});

describe("duplicateUniverse", () => {
  it("writes a copy with a new identity and a fresh history, and opens it saved", async () => {
    host.answerSaveDialogs("/copy.fabulano");
    expect(await duplicateUniverse(files)).toBe(true);
    expect(host.saveDialogs[0]).toMatchObject({ title: "Duplicar mundo", defaultPath: "/Atlas (cópia).fabulano" });
    const copy = parseDocumentFile(host.files.get("/copy.fabulano")!).universe;
    expect(copy.id).not.toBe(ATLAS.id);
    expect(copy.name).toBe("Atlas (cópia)");
    expect(copy.createdAt).toBe(copy.updatedAt);
    expect(copy.createdAt).not.toBe(ATLAS.createdAt);
    expect(copy.writingStats).toBeUndefined();
    expect(copy.versionSnapshots).toHaveLength(1);
    expect(copy.chapters.map((chapter) => [chapter.id, chapter.title])).toEqual([["c1", "unsaved title"]]);
    expect(copy.entities.map((entity) => entity.id)).toEqual(["e1"]);
    expect(copy.metadata).toEqual(ATLAS.metadata);
    expect(copy.worldMap).toEqual(ATLAS.worldMap);
    expect(store()).toMatchObject({ universe: copy, filePath: "/copy.fabulano", isDirty: false });
    expect(host.preferences()).toMatchObject({ recentFiles: ["/copy.fabulano", "/atlas.fabulano"] });
    expect(host.files.get(AUTOSAVE_PATH)).toBe("slot");
    expect(host.files.has("/atlas.fabulano")).toBe(false);
  });

  it("leaves everything as it was when the dialog is cancelled", async () => {
    const before = store();
    expect(await duplicateUniverse(files)).toBe(false);
    expect(store()).toBe(before);
    expect(host.log).toEqual(["dialog save"]);
  });

  it("fails when the copy cannot be written, the open document staying", async () => {
    const before = store();
    host.answerSaveDialogs("/full/copy.fabulano");
    host.fail("writeText", "/full/copy.fabulano", "no space left on device");
    await expect(duplicateUniverse(files)).rejects.toBe("no space left on device");
    expect(store()).toBe(before);
  });
});
