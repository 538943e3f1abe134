import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { playSaveChime } from "../../sounds/playSaveChime";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import {
  openFromLaterLaunch,
  openRecentFile,
  runDeleteWorldCommand,
  runDuplicateCommand,
  runNewCommand,
  runOpenCommand,
  runSaveAsCommand,
  runSaveCommand,
} from "./documentCommands";
import { AUTOSAVE_PATH, RECOVERY_COPIES, fakeDocumentHost as host } from "./fakeDocumentHost";
import { answerQuestions } from "./fakeQuestions";
import { serializeAutosaveFile, serializeDocumentFile } from "./model";
import { DocumentFiles } from "./DocumentFiles";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));
vi.mock("../../sounds/playSaveChime", () => ({ playSaveChime: vi.fn() }));

// The document files of the page each test starts.
let files = new DocumentFiles();
beforeEach(() => {
  files = new DocumentFiles();
});

const ATLAS = testUniverse({ name: "Atlas" });
const OTHER = testUniverse({ id: "other", name: "Outro" });
const store = () => universeStore.getState();
const errorBoxes = () => host.messages.filter((message) => message.kind === "error").map((message) => message.message);
let questions: ReturnType<typeof answerQuestions>;

beforeEach(() => {
  host.reset({
    files: {
      "/atlas.fabulano": serializeDocumentFile(ATLAS),
      "/other.fabulano": serializeDocumentFile(OTHER),
      [AUTOSAVE_PATH]: "slot",
    },
  });
  store().setUniverse(ATLAS, "/atlas.fabulano");
  vi.mocked(playSaveChime).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  questions?.disconnect();
  vi.restoreAllMocks();
});

describe("save commands", () => {
  it.each([
    ["Save, sounds on", runSaveCommand, true, [], 1],
    ["Save, sounds off", runSaveCommand, false, [], 0],
    ["Save as, sounds on", runSaveAsCommand, true, ["/new.fabulano"], 1],
    ["Save as cancelled", runSaveAsCommand, true, [null], 0],
  ])("%s chimes only after a save that wrote the file", async (_, command, soundEnabled, dialogAnswers, chimes) => {
    host.answerSaveDialogs(...dialogAnswers);
    await command(files, soundEnabled);
    expect(playSaveChime).toHaveBeenCalledTimes(chimes);
    expect(errorBoxes()).toEqual([]);
  });

  it("shows a failed save in the error box, without a chime", async () => {
    host.answerSaveDialogs("/full.fabulano");
    host.fail("writeText", "/full.fabulano", "no space left on device");
    await runSaveAsCommand(files, true);
    expect(errorBoxes()).toEqual(["Não foi possível salvar: no space left on device"]);
    expect(playSaveChime).not.toHaveBeenCalled();
  });
});

describe("runDuplicateCommand", () => {
  it("counts a written copy as a universe created, and a cancelled one not", async () => {
    const countUse = vi.fn();
    await runDuplicateCommand(files, countUse);
    expect(countUse).not.toHaveBeenCalled();
    host.answerSaveDialogs("/copy.fabulano");
    await runDuplicateCommand(files, countUse);
    expect(countUse.mock.calls).toEqual([["universesCreated"]]);
  });
});

describe("runDeleteWorldCommand", () => {
  it("asks the fixed Portuguese question, and deletes only on yes", async () => {
    questions = answerQuestions(false);
    await runDeleteWorldCommand(files);
    expect(questions.asked).toMatchObject([
      {
        title: "Excluir mundo",
        body: 'Excluir "Atlas" apaga o arquivo do disco e não pode ser desfeito. Continuar?',
        kind: "warning",
      },
    ]);
    expect(host.files.has("/atlas.fabulano")).toBe(true);
    questions.disconnect();
    questions = answerQuestions(true);
    await runDeleteWorldCommand(files);
    expect(host.files.has("/atlas.fabulano")).toBe(false);
    expect(store().universe).toBeNull();
  });
});

describe("replacing an unsaved document", () => {
  beforeEach(() => store().addChapter("unsaved"));

  it.each([
    ["New", () => runNewCommand(files), "warning"],
    ["a later launch", () => openFromLaterLaunch(files, "/other.fabulano"), "question"],
  ])("%s keeps the document and the autosave copy when the user says no", async (_, command, kind) => {
    questions = answerQuestions(false);
    const before = store();
    await command();
    expect(questions.asked).toMatchObject([{ title: "Alterações não salvas", kind }]);
    expect(store()).toBe(before);
    expect(host.files.get(AUTOSAVE_PATH)).toBe("slot");
  });

  const keptAtlas = () => host.storedCopies().find(({ start }) => start.universeId === ATLAS.id);

  it.each([
    ["Keep for later keeps the work in a kept copy", true, true],
    ["Discard changes deletes the autosave copy", "alternative" as const, false],
  ])("a later launch opens its document after the hand-over question, which names its answers: %s", async (_, answer, kept) => {
    questions = answerQuestions(answer);
    await openFromLaterLaunch(files, "/other.fabulano");
    expect(questions.asked).toMatchObject([{ confirmLabel: "Guardar para depois", alternativeLabel: "Descartar alterações" }]);
    expect(store()).toMatchObject({ universe: OTHER, filePath: "/other.fabulano" });
    expect(host.files.has(AUTOSAVE_PATH)).toBe(false);
    expect(keptAtlas() !== undefined && JSON.parse(keptAtlas()!.text).universe.chapters.at(-1).title).toBe(kept && "unsaved");
    if (kept) expect(keptAtlas()?.start.reason).toBe("keptForLater");
  });

  it("a later launch keeps the document open when its work cannot be kept", async () => {
    questions = answerQuestions(true);
    host.fail("writeText", `${RECOVERY_COPIES}/`, "disk full");
    const before = store().universe;
    await openFromLaterLaunch(files, "/other.fabulano");
    expect(store()).toMatchObject({ universe: before, filePath: "/atlas.fabulano", isDirty: true });
  });

  it("a later launch naming the open document asks nothing and leaves it as it is", async () => {
    questions = answerQuestions(true);
    const before = store();
    await openFromLaterLaunch(files, "/atlas.fabulano");
    expect(questions.asked).toEqual([]);
    expect(store()).toBe(before);
  });

  it("Open shows a document that fails to open in the error box", async () => {
    questions = answerQuestions(true);
    host.answerOpenDialogs("/missing.fabulano");
    await runOpenCommand(files);
    expect(errorBoxes()).toEqual(["Não foi possível abrir o arquivo: No such file: /missing.fabulano"]);
    expect(store().filePath).toBe("/atlas.fabulano");
  });
});

describe("a document handed over by a later launch", () => {
  it("keeps the work of another universe the slot still holds for the next start before autosaving over it", async () => {
    host.reset({
      files: {
        "/other.fabulano": serializeDocumentFile(OTHER),
        [AUTOSAVE_PATH]: serializeAutosaveFile(testUniverse({ id: "kept", name: "Guardado" })),
      },
    });
    store().closeUniverse();
    await openFromLaterLaunch(files, "/other.fabulano");
    store().renameUniverse("Outro em obras");
    await files.slot.write();
    expect(JSON.parse(host.files.get(AUTOSAVE_PATH)!).universe.name).toBe("Outro em obras");
    expect(host.storedCopies().map(({ text }) => JSON.parse(text).universe.name)).toEqual(["Guardado"]);
  });
});

describe("a flood of later launches", () => {
  it("shows their failures in one box at a time, each refused document named once", async () => {
    const paths = Array.from({ length: 300 }, (_, index) => `/nao-e-mundo-${index}.fabulano`);
    await Promise.all(paths.map((path) => openFromLaterLaunch(files, path)));
    const boxes = errorBoxes();
    expect(boxes).toEqual([
      `Não foi possível abrir o arquivo: No such file: ${paths[0]}`,
      `Não foi possível abrir o arquivo: ${paths
        .slice(1)
        .map((path) => `No such file: ${path}`)
        .join("\n")}`,
    ]);
    await openFromLaterLaunch(files, "/sozinho.fabulano");
    expect(errorBoxes().slice(2)).toEqual(["Não foi possível abrir o arquivo: No such file: /sozinho.fabulano"]);
    expect(store().filePath).toBe("/atlas.fabulano");
  });
});

describe("openRecentFile", () => {
  it("drops a path that does not open from the recent list and shows the error", async () => {
    host.reset({ preferences: { recentFiles: ["/gone.fabulano", "/atlas.fabulano"], lastOpenedFile: "/gone.fabulano" } });
    expect(await openRecentFile(files, "/gone.fabulano")).toBe(false);
    expect(host.preferences()).toEqual({ recentFiles: ["/atlas.fabulano"] });
    expect(errorBoxes()).toEqual(["Não foi possível abrir o arquivo: No such file: /gone.fabulano"]);
  });
});
