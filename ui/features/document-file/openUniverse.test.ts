import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { answerQuestions } from "./fakeQuestions";
import { serializeAutosaveFile, serializeDocumentFile } from "./model";
import { openUniverseDialog, openUniverseFile, reopenLastUniverse } from "./openUniverse";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const ATLAS = testUniverse();
const fileFrom = (appVersion: unknown, universe: unknown = ATLAS) =>
  JSON.stringify({ schemaVersion: 1, ...(appVersion !== undefined && { appVersion }), universe });

beforeEach(() => {
  host.reset({ files: { "/atlas.fabulano": serializeDocumentFile(ATLAS) } });
  universeStore.getState().closeUniverse();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  LocaleStore.getState().setLocale("pt");
  vi.restoreAllMocks();
});

describe("openUniverseFile", () => {
  it("opens the document saved, with its path, at the front of the recent list", async () => {
    await openUniverseFile(files, "/atlas.fabulano");
    expect(universeStore.getState()).toMatchObject({ universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false });
    expect(host.preferences()).toMatchObject({
      lastOpenedFile: "/atlas.fabulano",
      recentFiles: ["/atlas.fabulano"],
      recentFileNames: { "/atlas.fabulano": "Atlas" },
    });
    expect(host.messages).toEqual([]);
  });

  it("warns about a file from a newer version in the language of the moment, then opens it", async () => {
    LocaleStore.getState().setLocale("en");
    host.files.set("/new.fabulano", fileFrom("1.10.0"));
    let openWhileWarning: unknown = "not warned";
    const message = vi.spyOn(host.fakeHostModule.dialogService, "message").mockImplementation(async () => {
      openWhileWarning = universeStore.getState().universe;
    });
    await openUniverseFile(files, "/new.fabulano");
    expect(message).toHaveBeenCalledWith(
      expect.stringMatching(/^This world was saved by Fabulanos 1\.10\.0, and you are running 1\.9\.0\./),
      {
        title: "File from a newer version",
        kind: "warning",
      },
    );
    expect(openWhileWarning).toBeNull();
    expect(universeStore.getState().filePath).toBe("/new.fabulano");
  });

  it.each([
    ["without a version", undefined],
    ["from this version", "1.9.0"],
    ["from an older one", "0.3"],
  ])("opens a file %s without a warning", async (_, appVersion) => {
    host.files.set("/x.fabulano", fileFrom(appVersion));
    await openUniverseFile(files, "/x.fabulano");
    expect(host.messages).toEqual([]);
    expect(universeStore.getState().filePath).toBe("/x.fabulano");
  });

  it.each([
    ["an unreadable file", null, "No such file: /bad.fabulano"],
    ["a file of schema 2", JSON.stringify({ schemaVersion: 2, universe: ATLAS }), "Versão de arquivo não suportada: 2"],
    [
      'a file of schema "1"',
      JSON.stringify({ schemaVersion: "1", universe: ATLAS }),
      'Versão de arquivo não suportada: "1" (não é um número)',
    ],
    ["a file without a schema", JSON.stringify({ universe: ATLAS }), "Versão de arquivo não suportada: undefined"],
    ["the text null", "null", "Versão de arquivo não suportada: undefined"],
    ["broken JSON", '{"schemaVersion": 1,', SyntaxError],
    [
      "a universe without its lists",
      fileFrom("1.9.0", { id: "u", name: "n" }),
      "Estrutura de arquivo não suportada: universe.categories",
    ],
  ])("fails on %s and leaves the open document as it was", async (_, content, expected) => {
    await openUniverseFile(files, "/atlas.fabulano");
    universeStore.getState().addChapter("unsaved work");
    const before = universeStore.getState();
    const preferences = host.preferences();
    if (content !== null) host.files.set("/bad.fabulano", content);
    const failure: unknown = await openUniverseFile(files, "/bad.fabulano").catch((error: unknown) => error);
    if (typeof expected === "string") expect(failure instanceof Error ? failure.message : failure).toBe(expected);
    else expect(failure).toBeInstanceOf(expected);
    expect(universeStore.getState()).toBe(before);
    expect(host.preferences()).toBe(preferences);
  });
});

describe("openUniverseDialog", () => {
  it("asks for one document with the document filter and opens it", async () => {
    host.answerOpenDialogs("/atlas.fabulano");
    await openUniverseDialog(files);
    expect(host.openDialogs).toEqual([{ title: "Abrir", filters: [{ name: "Fabulano", extensions: ["fabulano", "json"] }] }]);
    expect(universeStore.getState().filePath).toBe("/atlas.fabulano");
  });

  it("does nothing when the dialog is cancelled", async () => {
    const before = universeStore.getState();
    await openUniverseDialog(files);
    expect(universeStore.getState()).toBe(before);
  });
});

describe("openUniverseFile of a document that no longer reads", () => {
  const LATER = { ...ATLAS, name: "Atlas revisto", updatedAt: "2030-01-01T00:00:00.000Z" };
  const CUT = serializeDocumentFile(ATLAS).slice(0, 100);
  beforeEach(() => vi.spyOn(console, "error").mockImplementation(() => undefined));

  it.each([
    [
      "Open changes opens the slot's copy of its universe under its path",
      true,
      { universe: { name: "Atlas revisto" }, filePath: "/atlas.fabulano", isDirty: true },
      [true, false],
    ],
    ["Cancel or Escape keeps the copy for the next start", false, { universe: null }, [false, true]],
    ["Discard changes deletes the copy", "alternative" as const, { universe: null }, [false, false]],
  ])("shows the error box, then offers the copy: %s", async (_, answer, expected, [inSlot, kept]) => {
    host.reset({ files: { "/atlas.fabulano": CUT, [AUTOSAVE_PATH]: serializeAutosaveFile(LATER) } });
    const questions = answerQuestions(answer);
    await openUniverseFile(files, "/atlas.fabulano");
    questions.disconnect();
    expect(host.messages).toMatchObject([
      { kind: "error", message: expect.stringContaining("Não foi possível abrir o arquivo") },
    ]);
    expect(questions.asked).toMatchObject([{ body: expect.stringContaining("“Atlas revisto”") }]);
    expect(universeStore.getState()).toMatchObject(expected);
    expect(host.files.has(AUTOSAVE_PATH)).toBe(inSlot);
    expect(host.storedCopies().some(({ start }) => start.universeId === ATLAS.id)).toBe(kept);
  });

  it("fails as before when no copy of its universe exists", async () => {
    host.files.set("/atlas.fabulano", CUT);
    await expect(openUniverseFile(files, "/atlas.fabulano")).rejects.toThrow(SyntaxError);
    expect(host.messages).toEqual([]);
  });
});

describe("reopenLastUniverse", () => {
  it("forgets a last document whose file is gone", async () => {
    host.reset({ preferences: { lastOpenedFile: "/gone.fabulano", recentFiles: ["/gone.fabulano"] } });
    expect(await reopenLastUniverse(files)).toEqual({ opened: null, offer: null });
    expect(host.preferences()).toEqual({ recentFiles: ["/gone.fabulano"] });
  });

  it("keeps a last document that does not open, with a warning", async () => {
    host.reset({ files: { "/bad.fabulano": "{" }, preferences: { lastOpenedFile: "/bad.fabulano" } });
    expect(await reopenLastUniverse(files)).toEqual({ opened: null, offer: null });
    expect(console.warn).toHaveBeenCalledWith("Não foi possível reabrir o último fabulano:", expect.any(SyntaxError));
    expect(host.preferences()).toEqual({ lastOpenedFile: "/bad.fabulano" });
  });

  it("counts a document as reopened when only the recent list could not be written", async () => {
    host.reset({
      files: { "/atlas.fabulano": serializeDocumentFile(ATLAS) },
      preferences: { lastOpenedFile: "/atlas.fabulano" },
    });
    host.failPreferences("save");
    const { opened } = await reopenLastUniverse(files);
    expect(opened?.universe).toEqual(ATLAS);
    expect(opened?.generation).toBe(universeStore.getState().documentGeneration);
    expect(console.warn).toHaveBeenCalledWith("Não foi possível reabrir o último fabulano:", "save failed");
  });
});
