import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { deleteAutosave, keepAutosaveCopy, writeAutosave } from "./autosave";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "./fakeDocumentHost";
import { answerQuestions } from "./fakeQuestions";
import { serializeAutosaveFile, serializeDocumentFile } from "./model";
import { runStartupSequence } from "./runStartupSequence";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

const ATLAS = testUniverse({ id: "atlas", name: "Atlas" });
const LATER_ATLAS = { ...ATLAS, name: "Atlas revisto", updatedAt: "2025-02-01T00:00:00.000Z" };
const PENDING = testUniverse({ id: "pending", name: "Pendente" });
const OTHER = testUniverse({ id: "other", name: "Outro", updatedAt: "2024-01-01T00:00:00.000Z" });

const FILES = {
  "/atlas.fabulano": serializeDocumentFile(ATLAS),
  "/pending.fabulano": serializeDocumentFile(PENDING),
};
const LAST_ATLAS = { lastOpenedFile: "/atlas.fabulano" };
const state = () => universeStore.getState();
const slotHolds = () => (host.files.has(AUTOSAVE_PATH) ? JSON.parse(host.files.get(AUTOSAVE_PATH)!).universe.id : null);
const ready = () => Promise.resolve();

function startWith(preferences: Record<string, unknown>, autosaved?: object, files: Record<string, string> = FILES) {
  host.reset({
    files: { ...files, ...(autosaved && { [AUTOSAVE_PATH]: serializeAutosaveFile(autosaved as typeof ATLAS) }) },
    preferences,
  });
}

let questions: ReturnType<typeof answerQuestions>;

beforeEach(() => {
  state().closeUniverse();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  questions?.disconnect();
  keepAutosaveCopy(false);
  vi.restoreAllMocks();
});

describe("the pending document", () => {
  it("opens it, and then neither reopens the last document nor offers the copy", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    host.setPendingFile("/pending.fabulano");
    questions = answerQuestions(true);
    await runStartupSequence(ready);
    expect(state()).toMatchObject({ universe: PENDING, filePath: "/pending.fabulano", isDirty: false });
    expect(questions.asked).toEqual([]);
    expect(slotHolds()).toBe("atlas");
    expect(host.preferences()).toMatchObject({ lastOpenedFile: "/pending.fabulano" });
  });

  it("shows the open error when it does not open, then reopens the last document", async () => {
    startWith(LAST_ATLAS, undefined, { ...FILES, "/pending.fabulano": "{}" });
    host.setPendingFile("/pending.fabulano");
    await runStartupSequence(ready);
    expect(host.messages).toEqual([
      { message: "Não foi possível abrir o arquivo: Error: Versão de arquivo não suportada: undefined", title: "Erro", kind: "error" },
    ]);
    expect(state().filePath).toBe("/atlas.fabulano");
  });

  it("goes on without one when the host cannot hand it over", async () => {
    startWith(LAST_ATLAS);
    host.fail("take_pending_file", "", "bridge down");
    await runStartupSequence(ready);
    expect(console.warn).toHaveBeenCalledWith("Não foi possível ler o arquivo de inicialização:", "bridge down");
    expect(state().filePath).toBe("/atlas.fabulano");
  });
});

describe("recovery of the reopened document", () => {
  it.each([
    ["yes opens the copy unsaved under the reopened path", true, { universe: { name: "Atlas revisto" }, filePath: "/atlas.fabulano", isDirty: true }, "atlas"],
    ["no keeps the file's version and deletes the copy", false, { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false }, null],
  ])("asks about later work on the same universe: %s", async (_, answer, expected, slot) => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions(answer);
    await runStartupSequence(ready);
    expect(questions.asked).toMatchObject([
      {
        title: "Recuperar alterações não salvas",
        body: "Encontramos alterações mais recentes que o arquivo aberto, salvas automaticamente antes do último fechamento. Deseja recuperá-las?",
        kind: "warning",
      },
    ]);
    expect(state()).toMatchObject(expected);
    expect(slotHolds()).toBe(slot);
  });

  it.each([
    ["Open changes opens the copy unsaved without a path", true, { universe: { id: "other" }, filePath: null, isDirty: true }, "other"],
    ["Discard changes deletes the copy", "alternative" as const, { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false }, null],
    ["Cancel or Escape keeps the copy for the next start", false, { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false }, "other"],
  ])("asks about another universe's copy too: %s", async (_, answer, expected, slot) => {
    startWith(LAST_ATLAS, OTHER);
    questions = answerQuestions(answer);
    await runStartupSequence(ready);
    expect(questions.asked).toMatchObject([
      {
        title: "Recuperar alterações não salvas",
        body: "Encontramos alterações não salvas de outro fabulano, “Outro”, guardadas automaticamente antes do último fechamento. Abri-las agora, guardá-las para a próxima abertura ou descartá-las?",
        cancelLabel: "Guardar para depois",
        alternativeLabel: "Descartar alterações",
        confirmLabel: "Abrir alterações",
      },
    ]);
    expect(state()).toMatchObject(expected);
    expect(slotHolds()).toBe(slot);
  });

  it("keeps another universe's copy kept for later through the session's autosaves and discards", async () => {
    startWith(LAST_ATLAS, OTHER);
    questions = answerQuestions(false);
    await runStartupSequence(ready);
    state().renameUniverse("Atlas em obras");
    await writeAutosave();
    expect(slotHolds()).toBe("other");
    await deleteAutosave();
    expect(slotHolds()).toBe("other");

    questions.disconnect();
    state().closeUniverse();
    questions = answerQuestions("alternative");
    await runStartupSequence(ready);
    expect(questions.asked).toHaveLength(1);
    expect(slotHolds()).toBe(null);
  });

  it.each([
    ["an equal time", ATLAS.updatedAt],
    ["an earlier time", "2024-06-01T00:00:00.000Z"],
    ["a time that does not parse", "soon"],
  ])("neither offers nor deletes a copy of the same universe with %s", async (_, updatedAt) => {
    startWith(LAST_ATLAS, { ...LATER_ATLAS, updatedAt });
    questions = answerQuestions(true);
    await runStartupSequence(ready);
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: ATLAS, isDirty: false });
    expect(slotHolds()).toBe("atlas");
  });

  it("waits until questions can show, keeping the copy from being written over meanwhile", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions();
    let canShow!: () => void;
    const running = runStartupSequence(() => new Promise((resolve) => (canShow = resolve)));
    await vi.waitFor(() => expect(state().filePath).toBe("/atlas.fabulano"));
    await vi.waitFor(() => expect(canShow).toBeDefined());
    // As the error screen does after a drawing failure.
    await writeAutosave();
    expect(questions.asked).toEqual([]);
    expect(slotHolds()).toBe("atlas");
    expect(JSON.parse(host.files.get(AUTOSAVE_PATH)!).universe.name).toBe("Atlas revisto");
    canShow();
    await vi.waitFor(() => expect(questions.asked).toHaveLength(1));
    questions.asked[0].answer(true);
    await running;
    expect(state().universe?.name).toBe("Atlas revisto");
  });

  it("leaves a document opened by a later launch meanwhile alone, and the copy too", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions(true);
    await runStartupSequence(async () => state().setUniverse(PENDING, "/pending.fabulano"));
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: PENDING, isDirty: false });
    expect(slotHolds()).toBe("atlas");
  });
});

describe("without a reopened document", () => {
  it.each([
    ["no last document", {}],
    ["a last document whose file is gone", { lastOpenedFile: "/gone.fabulano" }],
    ["a last document that does not open", { lastOpenedFile: "/broken.fabulano" }],
  ])("restores the copy unsaved, without a path or a question, with %s", async (_, preferences) => {
    startWith(preferences, OTHER, { ...FILES, "/broken.fabulano": "{" });
    questions = answerQuestions(false);
    await runStartupSequence(ready);
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: { id: "other", name: "Outro" }, filePath: null, isDirty: true });
    expect(state().universe?.updatedAt).not.toBe(OTHER.updatedAt);
    expect(slotHolds()).toBe("other");
  });

  it("keeps a broken last document to try again, and forgets a gone one", async () => {
    startWith({ lastOpenedFile: "/broken.fabulano" }, undefined, { "/broken.fabulano": "{" });
    await runStartupSequence(ready);
    expect(host.preferences()).toEqual({ lastOpenedFile: "/broken.fabulano" });
    startWith({ lastOpenedFile: "/gone.fabulano" });
    await runStartupSequence(ready);
    expect(host.preferences()).toEqual({});
  });

  it("restores nothing over a universe opened while it looked for one", async () => {
    startWith({}, OTHER);
    const running = runStartupSequence(ready);
    state().newUniverse("Novo");
    await running;
    expect(state().universe?.name).toBe("Novo");
    expect(slotHolds()).toBe("other");
  });

  it.each([
    ["unreadable", "{"],
    ["without the shape of a universe", JSON.stringify({ schemaVersion: 1, universe: null })],
  ])("takes an %s copy as none", async (_, text) => {
    startWith({}, undefined, { [AUTOSAVE_PATH]: text });
    await runStartupSequence(ready);
    expect(state().universe).toBeNull();
  });

  it("does nothing at all when the preferences cannot be read", async () => {
    startWith(LAST_ATLAS, OTHER);
    host.failPreferences("get");
    await runStartupSequence(ready);
    expect(state().universe).toBeNull();
    expect(slotHolds()).toBe("other");
  });
});
