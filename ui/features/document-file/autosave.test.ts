import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { AutosaveSlot, isAutosaveNewer, startAutosaveTimer } from "./autosave";
import { APP_DATA_DIRECTORY, AUTOSAVE_PATH, fakeDocumentHost as host, recoveryRecord } from "./fakeDocumentHost";
import { serializeAutosaveFile } from "./model";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

const TWO_WORDS: RichTextDocument = {
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text: "duas palavras" }] }],
};
const ATLAS = testUniverse({ chapters: [testChapter("c1", TWO_WORDS)] });
const slot = () => JSON.parse(host.files.get(AUTOSAVE_PATH)!);

// The slot as the page of each test knows it.
let autosave = new AutosaveSlot();
beforeEach(() => {
  host.reset();
  autosave = new AutosaveSlot();
  universeStore.getState().setUniverse(ATLAS, "/atlas.fabulano");
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("AutosaveSlot.write", () => {
  it("books the progress and writes the universe to the slot, creating the data directory", async () => {
    await autosave.write();
    expect(await host.fakeHostModule.fileService.exists(APP_DATA_DIRECTORY)).toBe(true);
    expect(Object.keys(slot())).toEqual(["schemaVersion", "universe"]);
    expect(slot().universe.writingStats).toEqual({ dailyWords: {}, lastKnownTotal: 2 });
    expect(slot().universe.versionSnapshots).toBeUndefined();
    // Booking the first progress record is itself a change.
    expect(universeStore.getState().isDirty).toBe(true);
  });

  it("writes nothing without an open universe", async () => {
    universeStore.getState().closeUniverse();
    await autosave.write();
    expect(host.log).toEqual([]);
  });
});

describe("another universe's copy in the slot", () => {
  const OTHER = testUniverse({ id: "other", name: "Outro" });
  const OTHER_TEXT = serializeAutosaveFile(OTHER);
  const [KEPT_PATH] = recoveryRecord("other", OTHER_TEXT);
  beforeEach(() => host.reset({ files: { [AUTOSAVE_PATH]: OTHER_TEXT } }));

  it("is kept whole in the store of copies before the slot is written", async () => {
    await autosave.write();
    expect(host.storedCopies()).toMatchObject([
      { path: KEPT_PATH, start: { universeId: "other", document: null, reason: "movedAside" }, text: OTHER_TEXT },
    ]);
    expect(slot().universe.id).toBe(ATLAS.id);
    const steps = host.log.filter((entry) => !entry.startsWith("writeText"));
    expect(steps).toEqual([`written ${KEPT_PATH}`, `remove ${AUTOSAVE_PATH}`, `written ${AUTOSAVE_PATH}`]);
  });

  it("stays in the slot, which is not written, when the kept copy cannot be written", async () => {
    host.fail("writeText", KEPT_PATH, "disk full");
    await expect(autosave.write()).rejects.toBe("disk full");
    expect(host.files.get(AUTOSAVE_PATH)).toBe(OTHER_TEXT);
  });

  it("is moved once, however many writes start together", async () => {
    await Promise.all([autosave.write(), autosave.write()]);
    expect(host.log.filter((entry) => entry === `written ${KEPT_PATH}`)).toHaveLength(1);
    expect(slot().universe.id).toBe(ATLAS.id);
  });

  it("is not removed by the open universe's discard", async () => {
    await autosave.delete();
    expect(host.files.get(AUTOSAVE_PATH)).toBe(OTHER_TEXT);
  });
});

it("moves no copy aside that is on disk in its universe's file", async () => {
  await autosave.write();
  universeStore
    .getState()
    .markSaved("/atlas.fabulano", universeStore.getState().universe!, universeStore.getState().documentGeneration);
  autosave.workSaved(ATLAS.id);
  universeStore.getState().setUniverse(testUniverse({ id: "next" }), "/next.fabulano");
  await autosave.write();
  expect(host.storedCopies()).toEqual([]);
  expect(slot().universe.id).toBe("next");
});

describe("startAutosaveTimer", () => {
  // Only the interval is faked: the host's answers keep arriving on their own.
  beforeEach(() => vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] }));

  it("writes every 30 seconds while the document is unsaved, until stopped", async () => {
    const stop = startAutosaveTimer(autosave);
    vi.advanceTimersByTime(30_000);
    universeStore.getState().updateChapter("c1", { title: "edited" });
    vi.advanceTimersByTime(29_999);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(host.log).toEqual([]);
    vi.advanceTimersByTime(1);
    await vi.waitFor(() => expect(host.log).toEqual([`writeText ${AUTOSAVE_PATH}`, `written ${AUTOSAVE_PATH}`]));
    expect(slot().universe.chapters[0].title).toBe("edited");
    stop();
    vi.advanceTimersByTime(60_000);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(host.log).toHaveLength(2);
  });

  it("reports a failed write on the console and tries again at the next tick", async () => {
    universeStore.getState().updateChapter("c1", { title: "edited" });
    host.fail("writeText", AUTOSAVE_PATH, "disk full");
    const stop = startAutosaveTimer(autosave, 1000);
    vi.advanceTimersByTime(2000);
    stop();
    await vi.waitFor(() => expect(console.error).toHaveBeenCalledTimes(2));
    expect(console.error).toHaveBeenCalledWith("Falha ao salvar automaticamente:", "disk full");
  });
});

describe("AutosaveSlot.read", () => {
  it.each([
    ["no slot", undefined, null],
    ["a slot of any schema version", JSON.stringify({ schemaVersion: 9, universe: ATLAS }), ATLAS],
  ])("with %s gives the copy or null", async (_, text, expected) => {
    if (text !== undefined) host.files.set(AUTOSAVE_PATH, text);
    expect(await autosave.read()).toEqual(expected);
  });

  it.each([
    ["not JSON", "{"],
    ["without the shape of a universe", JSON.stringify({ schemaVersion: 1, universe: { id: "u" } })],
  ])("fails on a slot %s", async (_, text) => {
    host.files.set(AUTOSAVE_PATH, text);
    await expect(autosave.read()).rejects.toThrow();
  });
});

describe("AutosaveSlot.delete", () => {
  it("waits for a write on its way, so the copy does not come back", async () => {
    const resume = host.pauseWrites();
    const writing = autosave.write();
    await vi.waitFor(() => expect(host.log).toEqual([`writeText ${AUTOSAVE_PATH}`]));
    const deleting = autosave.delete();
    resume();
    await Promise.all([writing, deleting]);
    expect(host.files.has(AUTOSAVE_PATH)).toBe(false);
  });

  it("does nothing when there is no slot", async () => {
    await autosave.delete();
    expect(host.log).toEqual([]);
  });
});

describe("isAutosaveNewer", () => {
  const at = (updatedAt: string, id = "u1") => testUniverse({ id, updatedAt });
  it.each([
    ["later, same universe", true, at("2025-01-02T00:00:00.000Z")],
    ["equal", false, at("2025-01-01T00:00:00.000Z")],
    ["earlier", false, at("2024-12-31T00:00:00.000Z")],
    ["unparsable", false, at("yesterday")],
    ["later, another universe", false, at("2025-01-02T00:00:00.000Z", "u2")],
  ])("a copy %s is newer: %s", (_, newer, copy) => {
    expect(isAutosaveNewer(at("2025-01-01T00:00:00.000Z"), copy)).toBe(newer);
  });

  it("gives false when the open universe's time does not parse", () => {
    expect(isAutosaveNewer(at("?"), at("2025-01-02T00:00:00.000Z"))).toBe(false);
  });
});

it("the slot text is the compact autosave file", async () => {
  await autosave.write();
  expect(host.files.get(AUTOSAVE_PATH)).toBe(serializeAutosaveFile(universeStore.getState().universe!));
});
