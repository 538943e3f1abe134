import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import { answerQuestions } from "./fakeQuestions";
import { parseDocumentFile, serializeDocumentFile } from "./model";
import { openUniverseFile } from "./openUniverse";
import { saveUniverse, saveUniverseAs } from "./saveUniverse";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const words = (text: string): RichTextDocument => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text }] }],
});
const ATLAS = testUniverse({ chapters: [testChapter("c1", words("era uma vez"))] });
const written = (path: string) => parseDocumentFile(host.files.get(path)!).universe;
const store = () => universeStore.getState();

function openAtlas(path: string | null) {
  if (path === null) {
    store().closeUniverse();
    store().restoreUniverse(ATLAS);
  } else {
    store().setUniverse(ATLAS, path);
  }
}

beforeEach(() => {
  host.reset();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

describe("saveUniverse", () => {
  it("books the progress and a snapshot, writes the result, then marks it saved", async () => {
    openAtlas("/atlas.fabulano");
    const resume = host.pauseWrites();
    const saving = saveUniverse(files);
    await vi.waitFor(() => expect(host.log).toEqual(["writeText /atlas.fabulano"]));
    expect(store().isDirty).toBe(true);
    resume();
    expect(await saving).toBe(true);
    const universe = written("/atlas.fabulano");
    expect(universe.writingStats).toEqual({ dailyWords: {}, lastKnownTotal: 3 });
    expect(universe.versionSnapshots).toHaveLength(1);
    expect(universe).toEqual(store().universe);
    expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: false });
  });

  it("leaves the document unsaved when it changed while its file was written", async () => {
    openAtlas("/atlas.fabulano");
    const resume = host.pauseWrites();
    const saving = saveUniverse(files);
    await vi.waitFor(() => expect(host.log).toContain("writeText /atlas.fabulano"));
    store().updateChapter("c1", { title: "typed meanwhile" });
    resume();
    expect(await saving).toBe(true);
    expect(written("/atlas.fabulano").chapters[0].title).toBe("c1");
    expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: true });
  });

  it("writes one save at a time, each with the universe as it then stands", async () => {
    openAtlas("/atlas.fabulano");
    const resume = host.pauseWrites();
    const first = saveUniverse(files);
    const second = saveUniverse(files);
    await vi.waitFor(() => expect(host.log).toEqual(["writeText /atlas.fabulano"]));
    store().updateChapter("c1", { title: "between the saves" });
    resume();
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(host.log).toEqual([
      "writeText /atlas.fabulano",
      "written /atlas.fabulano",
      "writeEdit /atlas.fabulano",
      "written /atlas.fabulano",
    ]);
    expect(written("/atlas.fabulano").chapters[0].title).toBe("between the saves");
    expect(store().isDirty).toBe(false);
  });

  it.each([
    ["Save", saveUniverse],
    ["Save as", saveUniverseAs],
  ])("%s waiting for the save before it writes nothing of a document that replaced its own meanwhile", async (_, save) => {
    openAtlas("/atlas.fabulano");
    const resume = host.pauseWrites();
    const first = saveUniverse(files);
    const waiting = save(files);
    await vi.waitFor(() => expect(host.log).toEqual(["writeText /atlas.fabulano"]));
    // A later launch handed the window over to another document.
    store().setUniverse(testUniverse({ id: "other" }), "/other.fabulano");
    host.answerSaveDialogs("/chosen.fabulano");
    resume();
    expect(await Promise.all([first, waiting])).toEqual([true, false]);
    expect(host.log.filter((entry) => entry.startsWith("write"))).toEqual(["writeText /atlas.fabulano"]);
    expect(store()).toMatchObject({ filePath: "/other.fabulano", isDirty: false });
  });

  it("writes the document text byte for byte, and the same bytes again when nothing changed", async () => {
    openAtlas("/atlas.fabulano");
    await saveUniverse(files);
    const first = host.files.get("/atlas.fabulano");
    expect(first).toBe(serializeDocumentFile(store().universe!));
    store().updateChapter("c1", { title: "ç 🌊" });
    await saveUniverse(files);
    expect(host.files.get("/atlas.fabulano")).toBe(serializeDocumentFile(store().universe!));
    const edited = host.files.get("/atlas.fabulano");
    await saveUniverse(files);
    expect(host.files.get("/atlas.fabulano")).toBe(edited);
    expect(edited).not.toBe(first);
  });

  it.each([
    ["a history that is an object", { versionSnapshots: { 0: "x" } }],
    ["a history that is a number", { versionSnapshots: 3 }],
    ["a history that is true", { versionSnapshots: true }],
    ["statistics that are a string", { writingStats: "muitas" }],
    ["lists holding no records", { chapters: [null, 3, ...ATLAS.chapters], entities: ["e", null] }],
  ])("saves a world with %s, keeping what it could not read as it was", async (_, stored) => {
    store().setUniverse({ ...ATLAS, ...stored } as unknown as Universe, "/atlas.fabulano");
    expect(await saveUniverse(files)).toBe(true);
    const universe = written("/atlas.fabulano") as unknown as Record<string, unknown>;
    for (const [key, value] of Object.entries(stored)) {
      if (key !== "writingStats") expect(universe[key]).toEqual(value);
    }
    expect(store().isDirty).toBe(false);
  });

  it.each([
    ["after the universe", (text: string) => `${text.slice(0, -2)},\n  "laterKey": {\n    "a": [\n      1\n    ]\n  }\n}`],
    ["before every known key", (text: string) => `{\n  "origin": "outro programa",${text.slice(1)}`],
    ["with no version of the program", (text: string) => text.replace(/\n {2}"appVersion": "[^"]*",/, '\n  "extra": true,')],
  ])("keeps the keys of the opened file %s, byte for byte unedited, and beside an edit", async (_, withKeys) => {
    // A file as this version saves it, whose save has nothing to book, with the keys of another program.
    openAtlas("/atlas.fabulano");
    await saveUniverse(files);
    const text = withKeys(host.files.get("/atlas.fabulano")!);
    host.reset({ files: { "/atlas.fabulano": text } });
    await openUniverseFile(files, "/atlas.fabulano");
    const keysOf = (file: string) => Object.keys(JSON.parse(file) as object).filter((key) => key !== "appVersion");
    const opened = JSON.parse(text) as Record<string, unknown>;
    await saveUniverse(files);
    if (opened.appVersion !== undefined) expect(host.files.get("/atlas.fabulano")).toBe(text);
    store().updateChapter("c1", { title: "editado" });
    await saveUniverse(files);
    const saved = JSON.parse(host.files.get("/atlas.fabulano")!) as Record<string, unknown>;
    expect(keysOf(host.files.get("/atlas.fabulano")!)).toEqual(
      opened.appVersion === undefined ? ["schemaVersion", "universe", "extra"] : keysOf(text),
    );
    for (const key of Object.keys(opened)) if (key !== "universe") expect(saved[key]).toEqual(opened[key] ?? saved[key]);
  });

  it("does not touch the recent list", async () => {
    host.reset({ preferences: { recentFiles: ["/other.fabulano", "/atlas.fabulano"] } });
    openAtlas("/atlas.fabulano");
    await saveUniverse(files);
    expect(host.preferences()).toEqual({ recentFiles: ["/other.fabulano", "/atlas.fabulano"] });
  });

  it("asks for a new target when the known path cannot be written", async () => {
    openAtlas("/atlas.fabulano");
    host.fail("writeText", "/atlas.fabulano", "read-only file system");
    host.answerSaveDialogs("/elsewhere.fabulano");
    expect(await saveUniverse(files)).toBe(true);
    expect(console.warn).toHaveBeenCalledWith(
      "Falha ao escrever no caminho conhecido; pedindo um novo destino:",
      "read-only file system",
    );
    expect(store()).toMatchObject({ filePath: "/elsewhere.fabulano", isDirty: false });
    expect(written("/elsewhere.fabulano").versionSnapshots).toHaveLength(1);
  });

  describe("when the known path cannot be written, shows the host's text before the dialog", () => {
    const inPlace = (state: string) =>
      "cannot save /atlas.fabulano: No space left on device; the document on disk " +
      `${state}, and the new text is kept in /data/in-place-saves/1f`;
    it.each([
      ["written in place, untouched", "writeText", inPlace("is unchanged")],
      ["written in place, cut short", "writeText", inPlace("may be incomplete")],
      ["renamed over", "writeText", "cannot save /atlas.fabulano: No space left on device"],
      ["edited after an earlier save", "writeEdit", "cannot save /atlas.fabulano: No space left on device"],
    ] as const)("%s, and keeps the document unsaved when the dialog is cancelled", async (_, operation, hostText) => {
      openAtlas("/atlas.fabulano");
      if (operation === "writeEdit") {
        await saveUniverse(files);
        store().updateChapter("c1", { content: words("era uma vez um mar") });
      }
      host.fail(operation, "/atlas.fabulano", hostText);
      host.log.length = 0;
      expect(await saveUniverse(files)).toBe(false);
      expect(host.messages).toEqual([{ message: `Não foi possível salvar: ${hostText}`, title: "Erro", kind: "error" }]);
      expect(host.log.filter((line) => !line.startsWith("write"))).toEqual(["message error", "dialog save"]);
      expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: true });
    });
  });

  it("saves a never-saved universe through the dialog, proposing its name", async () => {
    openAtlas(null);
    host.answerSaveDialogs("/chosen.fabulano");
    expect(await saveUniverse(files)).toBe(true);
    expect(host.saveDialogs).toEqual([
      { title: "Salvar", defaultPath: "Atlas.fabulano", filters: [{ name: "Fabulano", extensions: ["fabulano", "json"] }] },
    ]);
    expect(store()).toMatchObject({ filePath: "/chosen.fabulano", isDirty: false });
  });

  it("returns false when the dialog is cancelled, leaving the document unsaved and unwritten", async () => {
    openAtlas(null);
    expect(await saveUniverse(files)).toBe(false);
    expect(store()).toMatchObject({ filePath: null, isDirty: true });
    expect(host.files.size).toBe(0);
  });

  it.each([
    ["saveUniverse", saveUniverse],
    ["saveUniverseAs", saveUniverseAs],
  ])("%s without an open universe saves nothing", async (_, save) => {
    store().closeUniverse();
    expect(await save(files)).toBe(false);
    expect(host.log).toEqual([]);
  });
});

describe("saveUniverse over a document another program changed since it was opened or saved", () => {
  const OUTSIDE = "texto de outro programa";
  const seenBy = {
    "the open": async () => {
      host.files.set("/atlas.fabulano", serializeDocumentFile(ATLAS));
      await openUniverseFile(files, "/atlas.fabulano");
    },
    "a save": async () => {
      openAtlas("/atlas.fabulano");
      await saveUniverse(files);
    },
  };
  const writersText = () => written("/elsewhere.fabulano").chapters[0].title;

  it.each([
    ["the open", "overwrite", "alternative", null],
    ["a save", "overwrite", "alternative", null],
    ["the open", "save elsewhere", true, "/elsewhere.fabulano"],
    ["a save", "save elsewhere", true, "/elsewhere.fabulano"],
    ["a save", "save elsewhere, the dialog cancelled", true, null],
    ["the open", "cancel", false, null],
    ["a save", "cancel", false, null],
  ] as const)("seen by %s, asks first: %s", async (seen, _, answer, chosenPath) => {
    await seenBy[seen]();
    host.changeOutside("/atlas.fabulano", OUTSIDE);
    store().updateChapter("c1", { title: "o texto da escritora" });
    const { asked } = answerQuestions(answer);
    host.answerSaveDialogs(chosenPath);
    const saved = await saveUniverse(files);

    expect(
      asked.map(({ title, confirmLabel, alternativeLabel, cancelLabel }) => [title, confirmLabel, alternativeLabel, cancelLabel]),
    ).toEqual([["Alterado por outro programa", "Salvar em outro lugar", "Substituir", undefined]]);
    expect(asked[0].body).toContain("“Atlas”");
    expect(host.saveDialogs.map(({ title }) => title)).toEqual(answer === true ? ["Salvar como"] : []);
    if (answer === "alternative") {
      expect(saved).toBe(true);
      expect(written("/atlas.fabulano").chapters[0].title).toBe("o texto da escritora");
      expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: false });
      return;
    }
    // The other program's text stays; the writer's is in the file they chose, or still unsaved in the app.
    expect(host.files.get("/atlas.fabulano")).toBe(OUTSIDE);
    expect(saved).toBe(chosenPath !== null);
    if (chosenPath !== null) {
      expect(writersText()).toBe("o texto da escritora");
      expect(store()).toMatchObject({ filePath: chosenPath, isDirty: false });
    } else {
      expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: true });
      expect(store().universe?.chapters[0].title).toBe("o texto da escritora");
    }
  });

  it("asks though a later open of the file, which failed, read the change: that read is no version of the open document's", async () => {
    await seenBy["the open"]();
    host.changeOutside("/atlas.fabulano", OUTSIDE);
    await expect(openUniverseFile(files, "/atlas.fabulano")).rejects.toBeDefined();
    store().updateChapter("c1", { title: "o texto da escritora" });
    const { asked } = answerQuestions(false);
    expect(await saveUniverse(files)).toBe(false);
    expect(asked.map(({ title }) => title)).toEqual(["Alterado por outro programa"]);
    expect(host.files.get("/atlas.fabulano")).toBe(OUTSIDE);
    expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: true });
  });

  it("asks again at the next save after a cancel, and not once the writer's text was written over it", async () => {
    await seenBy["a save"]();
    host.changeOutside("/atlas.fabulano", OUTSIDE);
    store().updateChapter("c1", { title: "o texto da escritora" });
    const cancelling = answerQuestions(false);
    expect(await saveUniverse(files)).toBe(false);
    expect(await saveUniverse(files)).toBe(false);
    cancelling.disconnect();
    expect(cancelling.asked).toHaveLength(2);
    const overwriting = answerQuestions("alternative");
    expect(await saveUniverse(files)).toBe(true);
    store().updateChapter("c1", { title: "mais texto" });
    expect(await saveUniverse(files)).toBe(true);
    overwriting.disconnect();
    expect(overwriting.asked).toHaveLength(1);
    expect(written("/atlas.fabulano").chapters[0].title).toBe("mais texto");
  });

  it("cancels when the question cannot show", async () => {
    await seenBy["a save"]();
    host.changeOutside("/atlas.fabulano", OUTSIDE);
    store().updateChapter("c1", { title: "o texto da escritora" });
    expect(await saveUniverse(files)).toBe(false);
    expect(host.files.get("/atlas.fabulano")).toBe(OUTSIDE);
    expect(store().isDirty).toBe(true);
  });
});

describe("saveUniverseAs", () => {
  it("moves the chosen path to the front of the recent list", async () => {
    host.reset({ preferences: { recentFiles: ["/other.fabulano", "/atlas.fabulano"] } });
    openAtlas("/other.fabulano");
    host.answerSaveDialogs("/atlas.fabulano");
    expect(await saveUniverseAs(files)).toBe(true);
    expect(host.preferences()).toMatchObject({
      lastOpenedFile: "/atlas.fabulano",
      recentFiles: ["/atlas.fabulano", "/other.fabulano"],
    });
    expect(store()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: false });
  });

  it("fails when the chosen file cannot be written, keeping the old path and what was booked", async () => {
    openAtlas("/old.fabulano");
    host.answerSaveDialogs("/full.fabulano");
    host.fail("writeText", "/full.fabulano", "no space left on device");
    await expect(saveUniverseAs(files)).rejects.toBe("no space left on device");
    expect(store()).toMatchObject({ filePath: "/old.fabulano", isDirty: true });
    expect(store().universe?.versionSnapshots).toHaveLength(1);
  });

  it("saves nothing when another document replaced this one while the dialog was open", async () => {
    openAtlas("/atlas.fabulano");
    const dialog = host.fakeHostModule.dialogService.save;
    vi.spyOn(host.fakeHostModule.dialogService, "save").mockImplementationOnce(async (options) => {
      store().setUniverse(testUniverse({ id: "other" }), "/other.fabulano");
      return dialog(options).then(() => "/chosen.fabulano");
    });
    expect(await saveUniverseAs(files)).toBe(false);
    expect(host.files.has("/chosen.fabulano")).toBe(false);
  });
});
