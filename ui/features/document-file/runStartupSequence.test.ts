import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { APP_DATA_DIRECTORY, AUTOSAVE_PATH, fakeDocumentHost as host, keptCopyRecord, recoveryRecord } from "./fakeDocumentHost";
import { answerQuestions } from "./fakeQuestions";
import { serializeAutosaveFile, serializeDocumentFile } from "./model";
import { readPendingDocument } from "./pendingDocument";
import { openUniverseFile } from "./openUniverse";
import { runStartupSequence } from "./runStartupSequence";
import { DocumentFiles } from "./DocumentFiles";
import { saveUniverse } from "./saveUniverse";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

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
const keptNames = () =>
  host
    .storedCopies()
    .filter(({ start }) => start.reason !== "interruptedSave")
    .map(({ text }) => JSON.parse(text).universe.name as string);
const keptRecord = keptCopyRecord;
/** The copy of a save in place of the document at `path` that did not finish, holding `text`. */
const interruptedRecord = (path: string, text: string) =>
  recoveryRecord(path, text, { universeId: "atlas", document: path, reason: "interruptedSave" });

// The application killed and started again with the disk as it is: a new page, the same files.
async function nextStart(answer: Parameters<typeof answerQuestions>[0]) {
  questions.disconnect();
  state().closeUniverse();
  files = new DocumentFiles();
  questions = answerQuestions(answer);
  await runStartupSequence(files, ready);
}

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
  vi.restoreAllMocks();
});

describe("the pending document", () => {
  it("opens it, and then does not reopen the last document; the copy, kept, is asked about as another universe's", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    host.setPendingFile("/pending.fabulano");
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(state()).toMatchObject({ universe: PENDING, filePath: "/pending.fabulano", isDirty: false });
    expect(questions.asked).toMatchObject([{ body: expect.stringContaining("“Atlas revisto”") }]);
    expect(slotHolds()).toBe(null);
    expect(keptNames()).toEqual(["Atlas revisto"]);
    expect(host.preferences()).toMatchObject({ lastOpenedFile: "/pending.fabulano" });
  });

  it("shows the open error when it does not open, then reopens the last document", async () => {
    startWith(LAST_ATLAS, undefined, { ...FILES, "/pending.fabulano": "{}" });
    host.setPendingFile("/pending.fabulano");
    await runStartupSequence(files, ready);
    expect(host.messages).toEqual([
      {
        message: "Não foi possível abrir o arquivo: Error: Versão de arquivo não suportada: undefined",
        title: "Erro",
        kind: "error",
      },
    ]);
    expect(state().filePath).toBe("/atlas.fabulano");
  });

  it.each([
    { case: "opens", failure: null, opened: "/pending.fabulano" },
    { case: "cannot be read", failure: "disk gone", opened: "/atlas.fabulano" },
  ])("reads it once when its read was started before start-up, and opens it as then: $case", async ({ failure, opened }) => {
    startWith(LAST_ATLAS);
    host.setPendingFile("/pending.fabulano");
    if (failure !== null) host.fail("readText", "/pending.fabulano", failure);
    const reads = vi.spyOn(host.fakeHostModule.fileService, "readText");
    files = new DocumentFiles(readPendingDocument());
    await vi.waitFor(() => expect(reads).toHaveBeenCalledWith("/pending.fabulano", expect.any(String)));
    await runStartupSequence(files, ready);
    expect(state().filePath).toBe(opened);
    expect(reads.mock.calls.filter(([path]) => path === "/pending.fabulano")).toHaveLength(1);
    expect(host.messages.map(({ message }) => message.includes("disk gone"))).toEqual(failure === null ? [] : [true]);
  });

  it("goes on without one when the host cannot hand it over", async () => {
    startWith(LAST_ATLAS);
    host.fail("take_pending_file", "", "bridge down");
    await runStartupSequence(files, ready);
    expect(console.warn).toHaveBeenCalledWith("Não foi possível ler o arquivo de inicialização:", "bridge down");
    expect(state().filePath).toBe("/atlas.fabulano");
  });
});

describe("recovery of the reopened document", () => {
  const ASKED_ABOUT_LATER_WORK = {
    title: "Recuperar alterações não salvas",
    body: "Encontramos alterações mais recentes que o arquivo aberto, salvas automaticamente antes do último fechamento. Deseja recuperá-las?",
    cancelLabel: "Guardar para depois",
    alternativeLabel: "Descartar alterações",
    confirmLabel: "Abrir alterações",
  };

  it.each([
    [
      "Open changes opens the copy unsaved under the reopened path",
      true,
      { universe: { name: "Atlas revisto" }, filePath: "/atlas.fabulano", isDirty: true },
      "atlas",
      false,
    ],
    [
      "Discard changes keeps the file's version and deletes the copy",
      "alternative" as const,
      { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false },
      null,
      false,
    ],
    [
      "Cancel or Escape keeps the copy for the next start",
      false,
      { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false },
      null,
      true,
    ],
  ])("asks about later work on the same universe: %s", async (_, answer, expected, slot, kept) => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions(answer);
    await runStartupSequence(files, ready);
    expect(questions.asked).toMatchObject([ASKED_ABOUT_LATER_WORK]);
    expect(state()).toMatchObject(expected);
    expect(slotHolds()).toBe(slot);
    expect(keptNames()).toEqual(kept ? ["Atlas revisto"] : []);
  });

  it("offers later work kept at one start again at the next, until it is answered", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    await nextStart("alternative");
    expect(questions.asked).toMatchObject([ASKED_ABOUT_LATER_WORK]);
    expect(keptNames()).toEqual([]);
    await nextStart(true);
    expect(questions.asked).toEqual([]);
  });

  it.each([
    [
      "Open changes opens the copy unsaved without a path",
      true,
      { universe: { id: "other" }, filePath: null, isDirty: true },
      "other",
      [],
    ],
    [
      "Discard changes deletes the copy",
      "alternative" as const,
      { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false },
      null,
      [],
    ],
    [
      "Cancel or Escape keeps the copy for the next start",
      false,
      { universe: ATLAS, filePath: "/atlas.fabulano", isDirty: false },
      null,
      ["Outro"],
    ],
  ])("asks about another universe's copy too: %s", async (_, answer, expected, slot, kept) => {
    startWith(LAST_ATLAS, OTHER);
    questions = answerQuestions(answer);
    await runStartupSequence(files, ready);
    expect(questions.asked).toMatchObject([
      {
        ...ASKED_ABOUT_LATER_WORK,
        body: "Encontramos alterações não salvas de outro fabulano, “Outro”, guardadas automaticamente antes do último fechamento. Abri-las agora, guardá-las para a próxima abertura ou descartá-las?",
      },
    ]);
    expect(state()).toMatchObject(expected);
    expect(slotHolds()).toBe(slot);
    expect(keptNames()).toEqual(kept);
  });

  it("goes on autosaving the open universe after another universe's copy was kept for later", async () => {
    startWith(LAST_ATLAS, OTHER);
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    state().renameUniverse("Atlas em obras");
    await files.slot.write();
    expect(slotHolds()).toBe("atlas");
    expect(keptNames()).toEqual(["Outro"]);

    // Killed now: the next start offers both, in the order they were kept.
    await nextStart(false);
    expect(questions.asked.map((question) => question.body)).toEqual([
      expect.stringContaining("“Outro”"),
      expect.stringContaining("mais recentes que o arquivo aberto"),
    ]);
    expect(keptNames().sort()).toEqual(["Atlas em obras", "Outro"]);
  });

  it("opens a kept copy and removes it only once the slot holds it", async () => {
    startWith(LAST_ATLAS, OTHER);
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    host.fail("writeText", AUTOSAVE_PATH, "disk full");
    await nextStart(true);
    expect(state()).toMatchObject({ universe: { id: "other" }, isDirty: true });
    expect(keptNames()).toEqual(["Outro"]);
  });

  it("offers a copy once when a kill came between keeping it and emptying the slot", async () => {
    startWith(LAST_ATLAS, OTHER);
    host.fail("remove", AUTOSAVE_PATH);
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(slotHolds()).toBe("other");
    await nextStart(false);
    expect(questions.asked).toHaveLength(1);
    expect(keptNames()).toEqual(["Outro"]);
  });

  it.each([
    ["an equal time", ATLAS.updatedAt],
    ["an earlier time", "2024-06-01T00:00:00.000Z"],
    ["a time that does not parse", "soon"],
  ])("neither offers nor deletes a copy of the same universe with %s", async (_, updatedAt) => {
    startWith(LAST_ATLAS, { ...LATER_ATLAS, updatedAt });
    questions = answerQuestions(true);
    await runStartupSequence(files, ready);
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: ATLAS, isDirty: false });
    expect(slotHolds()).toBe("atlas");
  });

  it("waits until questions can show, the copy kept safe from the slot's writes meanwhile", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions();
    let canShow!: () => void;
    const running = runStartupSequence(files, () => new Promise((resolve) => (canShow = resolve)));
    await vi.waitFor(() => expect(canShow).toBeDefined());
    // As the error screen does after a drawing failure.
    await files.slot.write();
    expect(questions.asked).toEqual([]);
    expect(keptNames()).toEqual(["Atlas revisto"]);
    canShow();
    await vi.waitFor(() => expect(questions.asked).toHaveLength(1));
    questions.asked[0].answer(true);
    await running;
    expect(state().universe?.name).toBe("Atlas revisto");
  });

  it("leaves a document opened by a later launch meanwhile alone, and the copy too", async () => {
    startWith(LAST_ATLAS, LATER_ATLAS);
    questions = answerQuestions(true);
    await runStartupSequence(files, async () => state().setUniverse(PENDING, "/pending.fabulano"));
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: PENDING, isDirty: false });
    expect(keptNames()).toEqual(["Atlas revisto"]);
  });
});

describe("the whole text of a save that did not finish", () => {
  const TORN_BUT_READABLE = serializeDocumentFile({ ...ATLAS, name: "Atlas cortado" });
  const CUT_SHORT = FILES["/atlas.fabulano"].slice(0, 60);
  const SAID = {
    title: "O último salvamento não terminou",
    message: expect.stringContaining("o documento no disco pode estar incompleto"),
    kind: "warning",
  };

  it.each([
    ["reopened at start, its remains still reading as a document", "reopened", TORN_BUT_READABLE],
    ["reopened at start, its remains no document", "reopened", CUT_SHORT],
    ["named at launch, its remains still reading as a document", "pending", TORN_BUT_READABLE],
    ["named at launch, its remains no document", "pending", CUT_SHORT],
    ["opened later, its remains still reading as a document", "opened", TORN_BUT_READABLE],
    ["opened later, its remains no document", "opened", CUT_SHORT],
  ])("opens unsaved under the document's path, says so, and is offered for no discard: %s", async (_, how, remains) => {
    const [copyPath, copy] = interruptedRecord("/atlas.fabulano", serializeDocumentFile(LATER_ATLAS));
    startWith(how === "reopened" ? LAST_ATLAS : {}, undefined, { "/atlas.fabulano": remains, [copyPath]: copy });
    if (how === "pending") host.setPendingFile("/atlas.fabulano");
    questions = answerQuestions("alternative");
    if (how === "opened") await openUniverseFile(files, "/atlas.fabulano");
    else await runStartupSequence(files, ready);
    expect(questions.asked).toEqual([]);
    expect(host.messages).toEqual([SAID]);
    expect(state()).toMatchObject({ universe: { name: "Atlas revisto" }, filePath: "/atlas.fabulano", isDirty: true });
    expect(host.files.get(copyPath)).toBe(copy);
  });

  it("opens the whole new text wherever in the document a kill stopped the write in place", async () => {
    const oldText = serializeDocumentFile(ATLAS);
    const newText = serializeDocumentFile({ ...LATER_ATLAS, description: "Um mundo revisto, e mais longo do que era." });
    const [copyPath, copy] = interruptedRecord("/atlas.fabulano", newText);
    for (let eighth = 0; eighth <= 8; eighth += 1) {
      const written = Math.round((newText.length * eighth) / 8);
      startWith(LAST_ATLAS, undefined, {
        "/atlas.fabulano": newText.slice(0, written) + oldText.slice(written),
        [copyPath]: copy,
      });
      await nextStart(false);
      expect(state(), `${written} of ${newText.length} characters written`).toMatchObject({
        universe: { name: "Atlas revisto" },
        filePath: "/atlas.fabulano",
      });
      // The document whole: opened as saved, with nothing to say.
      expect(host.messages).toHaveLength(eighth === 8 ? 0 : 1);
    }
  });

  it("moves later work autosaved after it aside before anything can write the slot", async () => {
    const laterStill = { ...LATER_ATLAS, name: "Atlas depois", updatedAt: "2025-03-01T00:00:00.000Z" };
    startWith(LAST_ATLAS, laterStill, {
      ...FILES,
      ...Object.fromEntries([interruptedRecord("/atlas.fabulano", serializeDocumentFile(LATER_ATLAS))]),
    });
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(state().universe?.name).toBe("Atlas revisto");
    expect(keptNames()).toEqual(["Atlas depois"]);
  });

  it("is not opened when it holds what the document holds", async () => {
    startWith(LAST_ATLAS, undefined, {
      ...FILES,
      ...Object.fromEntries([interruptedRecord("/atlas.fabulano", FILES["/atlas.fabulano"])]),
    });
    questions = answerQuestions(true);
    await runStartupSequence(files, ready);
    expect(questions.asked).toEqual([]);
    expect(host.messages).toEqual([]);
    expect(state()).toMatchObject({ universe: ATLAS, isDirty: false });
  });
});

describe("a broken last document", () => {
  it("is stood in for by a kept copy of its universe, opened under its path", async () => {
    startWith(LAST_ATLAS, undefined, {
      "/atlas.fabulano": FILES["/atlas.fabulano"].slice(0, 100),
      ...Object.fromEntries([keptRecord(LATER_ATLAS)]),
    });
    questions = answerQuestions(true);
    await runStartupSequence(files, ready);
    expect(questions.asked).toMatchObject([{ body: expect.stringContaining("Este arquivo não pode mais ser lido") }]);
    expect(state()).toMatchObject({ universe: { name: "Atlas revisto" }, filePath: "/atlas.fabulano", isDirty: true });
    expect(slotHolds()).toBe("atlas");
    expect(keptNames()).toEqual([]);
  });
});

describe("the pending document and another universe's copy", () => {
  it("moves the copy aside before the slot is written, and offers it at the next start", async () => {
    startWith(LAST_ATLAS, OTHER);
    host.setPendingFile("/pending.fabulano");
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(questions.asked).toMatchObject([{ body: expect.stringContaining("“Outro”") }]);
    state().renameUniverse("Pendente em obras");
    await files.slot.write();
    expect(slotHolds()).toBe("pending");
    expect(keptNames()).toEqual(["Outro"]);

    // Killed now: the next start reopens the pending document and offers both.
    await nextStart("alternative");
    expect(questions.asked.map((question) => question.body)).toEqual([
      expect.stringContaining("“Outro”"),
      expect.stringContaining("mais recentes que o arquivo aberto"),
    ]);
    expect(keptNames()).toEqual([]);
  });

  it("moves later work on the pending document aside too", async () => {
    startWith({}, { ...PENDING, name: "Pendente revisto", updatedAt: "2030-01-01T00:00:00.000Z" });
    host.setPendingFile("/pending.fabulano");
    await runStartupSequence(files, ready);
    expect(keptNames()).toEqual(["Pendente revisto"]);
  });
});

describe("kept copies, one question per universe, however the program started", () => {
  const OTHER_LATER = { ...OTHER, name: "Outro revisto", updatedAt: "2024-02-01T00:00:00.000Z" };
  const ATLAS_KEPT = { ...ATLAS, name: "Atlas guardado", updatedAt: "2024-06-01T00:00:00.000Z" };
  const KEPT_RECORDS = [
    keptRecord(OTHER, "2025-01-01T00:00:01.000Z"),
    keptRecord(OTHER_LATER, "2025-01-01T00:00:02.000Z"),
    keptRecord(ATLAS_KEPT, "2025-01-01T00:00:03.000Z"),
  ];
  const KEPT = Object.fromEntries(KEPT_RECORDS);
  const STARTS = {
    "the last document reopened": { preferences: LAST_ATLAS, pending: null, atlasAsked: "guardadas para depois" },
    "a document named at launch": { preferences: LAST_ATLAS, pending: "/pending.fabulano", atlasAsked: "“Atlas guardado”" },
    "nothing to reopen": { preferences: {}, pending: null, atlasAsked: "“Atlas guardado”" },
  };

  it.each(
    Object.keys(STARTS).flatMap((start) => [
      { start, answer: false as const, left: ["Outro", "Outro revisto", "Atlas guardado"] },
      { start, answer: "alternative" as const, left: [] },
    ]),
  )(
    "$start, answered $answer: asks about each universe's latest copy once, and keeps or discards them all",
    async ({ start, answer, left }) => {
      const how = STARTS[start as keyof typeof STARTS];
      startWith(how.preferences, undefined, { ...FILES, ...KEPT });
      if (how.pending !== null) host.setPendingFile(how.pending);
      questions = answerQuestions(answer);
      await runStartupSequence(files, ready);
      expect(questions.asked.map((question) => question.body)).toEqual([
        expect.stringContaining("“Outro revisto”"),
        expect.stringContaining(how.atlasAsked),
      ]);
      expect(keptNames()).toEqual(left);
      await nextStart(false);
      expect(questions.asked).toHaveLength(left.length === 0 ? 0 : 2);
    },
  );

  it.each([
    [
      "Open changes opens it under the document's path",
      true,
      { universe: { name: "Atlas guardado" }, filePath: "/atlas.fabulano", isDirty: true },
      ["Outro", "Outro revisto"],
    ],
    ["Keep for later keeps it", false, { universe: ATLAS, isDirty: false }, ["Outro", "Outro revisto", "Atlas guardado"]],
  ])("asks about the opened universe's copy alone when a document is opened later: %s", async (_, answer, expected, left) => {
    startWith({}, undefined, { ...FILES, ...KEPT });
    questions = answerQuestions(answer);
    await openUniverseFile(files, "/atlas.fabulano");
    expect(questions.asked.map((question) => question.body)).toEqual([
      expect.stringContaining("“Atlas guardado” foram guardadas para depois"),
    ]);
    expect(state()).toMatchObject(expected);
    expect(keptNames()).toEqual(left);
  });

  it.each(Object.keys(STARTS))(
    "%s: offers the copies an earlier version kept in its own folder, once each universe, moved into the store",
    async (start) => {
      const how = STARTS[start as keyof typeof STARTS];
      const earlier = (name: string) => `${APP_DATA_DIRECTORY}/kept-copies/${name}`;
      startWith(
        { ...how.preferences, keptCopies: ["other.fabulano.json", "other-2.fabulano.json", "gone.fabulano.json"] },
        undefined,
        {
          ...FILES,
          [earlier("other.fabulano.json")]: serializeAutosaveFile(OTHER),
          [earlier("other-2.fabulano.json")]: serializeAutosaveFile(OTHER_LATER),
        },
      );
      if (how.pending !== null) host.setPendingFile(how.pending);
      questions = answerQuestions(false);
      await runStartupSequence(files, ready);
      expect(questions.asked.map((question) => question.body)).toEqual([expect.stringContaining("“Outro revisto”")]);
      expect(keptNames().sort()).toEqual(["Outro", "Outro revisto"]);
      expect([...host.files.keys()].filter((path) => path.includes("/kept-copies/"))).toEqual([]);
      expect(host.preferences().keptCopies).toBeUndefined();
      await nextStart(true);
      expect(questions.asked).toHaveLength(1);
      expect(state()).toMatchObject({ universe: { name: "Outro revisto" }, isDirty: true });
      expect(keptNames()).toEqual([]);
    },
  );

  it("keeps an earlier version's copy that cannot be read where it is, named, for another try", async () => {
    const earlier = `${APP_DATA_DIRECTORY}/kept-copies/other.fabulano.json`;
    startWith({ keptCopies: ["other.fabulano.json"] }, undefined, { ...FILES, [earlier]: serializeAutosaveFile(OTHER) });
    host.fail("readText", earlier, "disk gone");
    await runStartupSequence(files, ready);
    expect(host.files.has(earlier)).toBe(true);
    expect(host.preferences().keptCopies).toEqual(["other.fabulano.json"]);
  });

  it("offers once a copy whose move into the store a kill stopped before it left the earlier folder", async () => {
    const earlier = `${APP_DATA_DIRECTORY}/kept-copies/other.fabulano.json`;
    startWith({ keptCopies: ["other.fabulano.json"] }, undefined, {
      ...FILES,
      [earlier]: serializeAutosaveFile(OTHER),
      ...Object.fromEntries([keptRecord(OTHER)]),
    });
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(questions.asked).toHaveLength(1);
    expect(keptNames()).toEqual(["Outro"]);
    expect(host.files.has(earlier)).toBe(false);
  });

  it("opens the latest copy of a universe, and all of its copies go", async () => {
    startWith({}, undefined, { ...FILES, ...Object.fromEntries(KEPT_RECORDS.slice(0, 2)) });
    questions = answerQuestions(true);
    await runStartupSequence(files, ready);
    expect(questions.asked).toHaveLength(1);
    expect(state()).toMatchObject({ universe: { name: "Outro revisto" }, filePath: null, isDirty: true });
    expect(slotHolds()).toBe("other");
    expect(keptNames()).toEqual([]);
  });

  it("adds no copy for a text already kept", async () => {
    startWith({}, OTHER, { ...FILES, ...Object.fromEntries([keptRecord(OTHER)]) });
    host.setPendingFile("/pending.fabulano");
    questions = answerQuestions(false);
    await runStartupSequence(files, ready);
    expect(keptNames()).toEqual(["Outro"]);
    expect(questions.asked).toHaveLength(1);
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
    await runStartupSequence(files, ready);
    expect(questions.asked).toEqual([]);
    expect(state()).toMatchObject({ universe: { id: "other", name: "Outro" }, filePath: null, isDirty: true });
    expect(state().universe?.updatedAt).not.toBe(OTHER.updatedAt);
    expect(slotHolds()).toBe("other");
  });

  it("keeps a broken last document to try again, and forgets a gone one", async () => {
    startWith({ lastOpenedFile: "/broken.fabulano" }, undefined, { "/broken.fabulano": "{" });
    await runStartupSequence(files, ready);
    expect(host.preferences()).toEqual({ lastOpenedFile: "/broken.fabulano" });
    startWith({ lastOpenedFile: "/gone.fabulano" });
    await runStartupSequence(files, ready);
    expect(host.preferences()).toEqual({});
  });

  it("restores nothing over a universe opened while it looked for one", async () => {
    startWith({}, OTHER);
    const running = runStartupSequence(files, ready);
    state().newUniverse("Novo");
    await running;
    expect(state().universe?.name).toBe("Novo");
    expect(keptNames()).toEqual(["Outro"]);
  });

  it.each([
    ["unreadable", "{"],
    ["without the shape of a universe", JSON.stringify({ schemaVersion: 1, universe: null })],
  ])("takes an %s copy as none", async (_, text) => {
    startWith({}, undefined, { [AUTOSAVE_PATH]: text });
    await runStartupSequence(files, ready);
    expect(state().universe).toBeNull();
  });

  it("does nothing at all when the preferences cannot be read", async () => {
    startWith(LAST_ATLAS, OTHER);
    host.failPreferences("get");
    await runStartupSequence(files, ready);
    expect(state().universe).toBeNull();
    expect(slotHolds()).toBe("other");
  });
});

describe("keys of a document this version does not know", () => {
  const WITH_FOREIGN_KEY = JSON.stringify(
    { schemaVersion: 1, appVersion: "9.0.0", universe: ATLAS, futureKey: { kept: [1, 2] } },
    null,
    2,
  );
  const savedFile = () => JSON.parse(host.files.get("/atlas.fabulano")!);

  it.each([
    ["recovered from the slot", true],
    ["kept for later, then opened", false],
  ])("come back unchanged through a copy of its unsaved work %s", async (_, recoverAtOnce) => {
    startWith(LAST_ATLAS, undefined, { "/atlas.fabulano": WITH_FOREIGN_KEY });
    questions = answerQuestions();
    await openUniverseFile(files, "/atlas.fabulano");
    state().renameUniverse("Atlas em obras");
    await files.slot.write();
    // Killed now, then started again.
    await nextStart(recoverAtOnce);
    if (!recoverAtOnce) await nextStart(true);
    expect(state()).toMatchObject({ universe: { name: "Atlas em obras" }, filePath: "/atlas.fabulano", isDirty: true });
    expect(await saveUniverse(files)).toBe(true);
    expect(savedFile()).toMatchObject({ universe: { name: "Atlas em obras" }, futureKey: { kept: [1, 2] } });
  });

  it("come back unchanged through the whole text of a save in place that did not finish", async () => {
    const whole = WITH_FOREIGN_KEY.replace('"name": "Atlas"', '"name": "Atlas em obras"');
    startWith(LAST_ATLAS, undefined, {
      "/atlas.fabulano": whole.slice(0, 80),
      ...Object.fromEntries([interruptedRecord("/atlas.fabulano", whole)]),
    });
    await nextStart(true);
    expect(state()).toMatchObject({ universe: { name: "Atlas em obras" }, isDirty: true });
    expect(await saveUniverse(files)).toBe(true);
    expect(savedFile()).toMatchObject({ universe: { name: "Atlas em obras" }, futureKey: { kept: [1, 2] } });
  });
});
