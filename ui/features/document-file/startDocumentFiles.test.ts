import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { writeErrorScreenAutosave } from "../../frame/errorScreenAutosave";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { serializeDocumentFile } from "./model";
import { startDocumentFiles } from "./startDocumentFiles";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

afterEach(() => vi.restoreAllMocks());

describe("startDocumentFiles", () => {
  it("runs start-up once however often the shell mounts, and wires the host's events while mounted", async () => {
    host.reset({ files: { "/atlas.fabulano": serializeDocumentFile(testUniverse()) } });
    host.setPendingFile("/atlas.fabulano");
    const takePending = vi.spyOn(host.fakeHostModule, "invokeHostCommand");
    const shell = { questionsCanShow: () => Promise.resolve(), onCloseHeld: vi.fn() };

    // As under StrictMode: mounted, unmounted, mounted again.
    startDocumentFiles(files, shell)();
    const stop = startDocumentFiles(files, shell);
    await vi.waitFor(() => expect(universeStore.getState().filePath).toBe("/atlas.fabulano"));
    expect(takePending).toHaveBeenCalledTimes(1);

    await vi.waitFor(() => expect(host.listening("close-requested") && host.listening("open-universe-file")).toBe(true));
    universeStore.getState().addChapter("unsaved");
    await host.emit("close-requested");
    expect(shell.onCloseHeld).toHaveBeenCalledTimes(1);
    expect(host.destroyed()).toBe(0);

    await writeErrorScreenAutosave();
    expect(host.files.has(AUTOSAVE_PATH)).toBe(true);

    stop();
    await vi.waitFor(() => expect(host.listening("close-requested") || host.listening("open-universe-file")).toBe(false));
  });
});
