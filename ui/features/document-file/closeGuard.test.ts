import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { discardThenClose, guardWindowClose, saveThenClose } from "./closeGuard";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const store = () => universeStore.getState();

beforeEach(() => {
  host.reset({ files: { [AUTOSAVE_PATH]: "slot" } });
  store().setUniverse(testUniverse(), "/atlas.fabulano");
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

describe("guardWindowClose", () => {
  it.each([
    ["closes at once with a saved document", false, 1, 0],
    ["holds the close and asks with an unsaved one", true, 0, 1],
  ])("%s", async (_, dirty, destroyed, asked) => {
    const onHeld = vi.fn();
    await guardWindowClose(onHeld);
    if (dirty) store().addChapter("new");
    await host.emit("close-requested");
    expect(host.destroyed()).toBe(destroyed);
    expect(onHeld).toHaveBeenCalledTimes(asked);
    expect(host.files.get(AUTOSAVE_PATH)).toBe("slot");
  });
});

describe("saveThenClose", () => {
  it("closes the window once the document is saved", async () => {
    store().addChapter("new");
    const busy: boolean[] = [];
    await saveThenClose(files, (value) => busy.push(value));
    expect(busy).toEqual([true]);
    expect(host.log.slice(-2)).toEqual(["written /atlas.fabulano", "destroy"]);
  });

  it("keeps the window and the question when the Save as dialog of a never-saved universe is cancelled", async () => {
    store().newUniverse("Atlas");
    const busy: boolean[] = [];
    await saveThenClose(files, (value) => busy.push(value));
    expect(busy).toEqual([true, false]);
    expect(host.destroyed()).toBe(0);
  });

  it("shows the save error after clearing busy, and keeps the window", async () => {
    store().newUniverse("Atlas");
    host.answerSaveDialogs("/ro/atlas.fabulano");
    host.fail("writeText", "/ro/atlas.fabulano", "permission denied");
    const busy: boolean[] = [];
    await saveThenClose(files, (value) => busy.push(value));
    expect(busy).toEqual([true, false]);
    expect(host.messages.map((message) => message.message)).toEqual(["Não foi possível salvar: permission denied"]);
    expect(host.destroyed()).toBe(0);
  });
});

describe("discardThenClose", () => {
  it("deletes the autosave copy, then closes", async () => {
    await discardThenClose(files);
    expect(host.log).toEqual([`remove ${AUTOSAVE_PATH}`, "destroy"]);
  });
});
