// @vitest-environment node
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { defaultPublishSettings } from "./defaultPublishSettings";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { chaptersInReadingOrder } from "./chaptersInReadingOrder";
import type { Universe } from "./model";
import { createUniverseStore, type UniverseState, type UniverseStore } from "./store";
import { testChapter, testEntity, testUniverse } from "./testUniverse";

let store: UniverseStore;
const state = () => store.getState();
const universe = () => state().universe!;
const words = (count: number) => doc(paragraph(text("palavra ".repeat(count))));

/** Runs an action and reports whether the state stayed the same value without any listener call. */
function leavesStateAlone(action: (state: UniverseState) => unknown): boolean {
  const before = state();
  const listener = vi.fn();
  const unsubscribe = store.subscribe(listener);
  action(before);
  unsubscribe();
  return state() === before && listener.mock.calls.length === 0;
}

beforeEach(() => {
  store = createUniverseStore();
});

afterEach(() => {
  vi.useRealTimers();
  LocaleStore.getState().setLocale("pt");
});

describe("newUniverse", () => {
  it("builds the default categories in Portuguese, also in the English interface", () => {
    LocaleStore.getState().setLocale("en");
    state().newUniverse("Atlas");
    const created = universe();
    expect(Object.keys(created)).toEqual(["id", "name", "categories", "entities", "chapters", "tags", "createdAt", "updatedAt"]);
    expect(created.categories.map(({ name, color }) => [name, color])).toEqual([
      ["Personagem", "oklch(58% .13 35)"],
      ["Lugar", "oklch(58% .13 150)"],
      ["Objeto", "oklch(60% .13 85)"],
    ]);
    expect(Object.keys(created.categories[0])).toEqual(["id", "name", "color", "createdAt"]);
    expect([created.entities, created.chapters, created.tags]).toEqual([[], [], []]);
    expect(created.updatedAt).toBe(created.createdAt);
    expect(state()).toMatchObject({ filePath: null, isDirty: true });
  });
});

describe("actions that change nothing", () => {
  const editingActions: [string, (state: UniverseState) => unknown][] = [
    ["renameUniverse", (s) => s.renameUniverse("x", "y")],
    ["setCover", (s) => s.setCover({ background: { kind: "color", color: "#000" }, texts: [] })],
    ["setPublishSettings", (s) => s.setPublishSettings(defaultPublishSettings())],
    ["setWorldMap", (s) => s.setWorldMap({ dataUrl: "data:" })],
    ["updateUniverseMetadata", (s) => s.updateUniverseMetadata({ author: "A" })],
    ["addCategory", (s) => s.addCategory("c", "red")],
    ["updateCategory", (s) => s.updateCategory("c", { name: "d" })],
    ["deleteCategory", (s) => s.deleteCategory("c")],
    ["addEntity", (s) => s.addEntity("c", "e")],
    ["updateEntity", (s) => s.updateEntity("e", { name: "f" })],
    ["deleteEntity", (s) => s.deleteEntity("e")],
    ["addChapter", (s) => s.addChapter("t")],
    ["updateChapter", (s) => s.updateChapter("t", { title: "u" })],
    ["deleteChapter", (s) => s.deleteChapter("t")],
    ["ensureTag", (s) => s.ensureTag("magia")],
    ["renameTag", (s) => s.renameTag("g", "h")],
    ["deleteTag", (s) => s.deleteTag("g")],
    ["recordWritingProgress", (s) => s.recordWritingProgress()],
    ["setMonthlyGoal", (s) => s.setMonthlyGoal(1000)],
    ["recordVersionSnapshot", (s) => s.recordVersionSnapshot()],
    ["recordShare", (s) => s.recordShare({ text: "olá", kind: "quote" })],
    ["closeUniverse", (s) => s.closeUniverse()],
  ];

  it.each(editingActions)("%s without an open universe", (_name, action) => {
    expect(leavesStateAlone(action)).toBe(true);
  });

  it("still returns the records that adding actions build", () => {
    expect(Object.keys(state().addEntity("c", "Ana"))).toEqual([
      "id",
      "categoryId",
      "name",
      "aliases",
      "summary",
      "tags",
      "customFields",
      "relations",
      "createdAt",
      "updatedAt",
    ]);
    expect(state().addChapter("Um").order).toBe(0);
    expect(state().ensureTag("magia").name).toBe("magia");
    expect(state().addCategory("c", "red").name).toBe("c");
  });

  it.each<[string, (state: UniverseState) => unknown]>([
    ["ensureTag of a name differing in case", (s) => s.ensureTag("MAGIA")],
    ["recordWritingProgress with the same total", (s) => s.recordWritingProgress()],
    ["recordVersionSnapshot with the same texts", (s) => s.recordVersionSnapshot()],
    ["recordShare of a blank text", (s) => s.recordShare({ text: " \n ", kind: "quote" })],
    ["markSaved of a finished save again", (s) => s.markSaved("/a.fabulano", s.universe!, s.documentGeneration)],
  ])("%s on an open universe", (_name, action) => {
    state().setUniverse(testUniverse({ tags: [{ id: "g", name: "magia" }] }), "/a.fabulano");
    state().recordWritingProgress();
    state().recordVersionSnapshot();
    state().markSaved("/a.fabulano", universe(), state().documentGeneration);
    expect(leavesStateAlone(action)).toBe(true);
  });
});

describe("record actions", () => {
  beforeEach(() => {
    state().setUniverse(
      testUniverse({
        chapters: [testChapter("c1"), testChapter("c2"), testChapter("c3")],
        entities: [testEntity("e1", "Ana")],
      }),
      "/a.fabulano",
    );
  });

  it("replace the changed record and share every other one", () => {
    const before = universe();
    state().updateChapter("c2", { title: "X" });
    const after = universe();
    expect(after).not.toBe(before);
    expect(after.chapters[1]).not.toBe(before.chapters[1]);
    expect(after.chapters[0]).toBe(before.chapters[0]);
    expect(after.chapters[2]).toBe(before.chapters[2]);
    for (const key of ["entities", "categories", "tags"] as const) expect(after[key]).toBe(before[key]);
    expect(Object.keys(after.chapters[1])).toEqual(Object.keys(before.chapters[1]));
    expect(before.chapters[1].title).toBe("c2");
  });

  it("add new keys last, delete keys patched with no value, and put a key set again last", () => {
    const keysOf = () => Object.keys(JSON.parse(JSON.stringify(universe().chapters[0])));
    const created = Object.keys(universe().chapters[0]);
    state().updateChapter("c1", { reviewed: true });
    expect(keysOf()).toEqual([...created, "reviewed"]);
    state().updateChapter("c1", { reviewed: undefined });
    expect(Object.keys(universe().chapters[0])).toEqual(created);
    state().updateChapter("c1", { tags: undefined });
    state().updateChapter("c1", { tags: ["g"] });
    expect(keysOf()).toEqual([...created.filter((key) => key !== "tags"), "tags"]);
  });

  it("stamp the record and the universe and mark the document unsaved", () => {
    vi.useFakeTimers({ now: new Date("2025-05-01T12:00:00.000Z") });
    state().updateEntity("e1", { summary: "ruiva" });
    expect(universe().entities[0]).toMatchObject({ summary: "ruiva", updatedAt: "2025-05-01T12:00:00.000Z" });
    expect(universe().updatedAt).toBe("2025-05-01T12:00:00.000Z");
    expect(state().isDirty).toBe(true);
  });

  it("stamp and mark unsaved even when the id names no record", () => {
    vi.useFakeTimers({ now: new Date("2025-05-01T12:00:00.000Z") });
    const entities = universe().entities;
    state().updateEntity("no-such-id", { name: "x" });
    expect(universe().entities).toBe(entities);
    expect(universe().updatedAt).toBe("2025-05-01T12:00:00.000Z");
    expect(state().isDirty).toBe(true);
  });

  it("give a new chapter one more than the largest order, gaps kept", () => {
    const chapters = [0, 1, 2, 3].map((order) => testChapter(`o${order}`, undefined, { order }));
    state().setUniverse(testUniverse({ chapters }), "/a");
    state().deleteChapter("o0");
    state().deleteChapter("o1");
    const added = state().addChapter("Novo");
    expect(added.order).toBe(4);
    expect(chaptersInReadingOrder(universe().chapters).map((chapter) => chapter.order)).toEqual([2, 3, 4]);
  });

  it("keep list order among chapters of equal order", () => {
    const chapters = [
      testChapter("b", undefined, { order: 1 }),
      testChapter("a", undefined, { order: 0 }),
      testChapter("c", undefined, { order: 1 }),
    ];
    expect(chaptersInReadingOrder(chapters).map((chapter) => chapter.id)).toEqual(["a", "b", "c"]);
  });

  it("start an entity with its category's template fields", () => {
    const category = state().addCategory("Lugar", "blue", undefined, ["Clima", "Povo"]);
    expect(Object.keys(category)).toEqual(["id", "name", "color", "fieldTemplate", "createdAt"]);
    expect(state().addEntity(category.id, "Vale").customFields).toEqual([
      { label: "Clima", value: "" },
      { label: "Povo", value: "" },
    ]);
    const withIcon = state().addCategory("Objeto", "red", "sword");
    expect(Object.keys(withIcon)).toEqual(["id", "name", "color", "icon", "createdAt"]);
  });

  it("find a tag by its name ignoring case only, first match first", () => {
    state().setUniverse(
      testUniverse({
        tags: [
          { id: "t1", name: "Épico" },
          { id: "t2", name: "épico" },
        ],
      }),
      "/a",
    );
    expect(state().ensureTag("ÉPICO").id).toBe("t1");
    const added = state().ensureTag("épico ");
    expect(universe().tags.at(-1)).toBe(added);
    expect(state().isDirty).toBe(true);
  });
});

describe("deleting", () => {
  it("a category removes its entities and leaves relations to them", () => {
    const relation = { id: "r", targetEntityId: "e1", label: "filha de" };
    state().setUniverse(
      testUniverse({
        categories: [
          { id: "people", name: "Personagem", color: "red", createdAt: "t" },
          { id: "places", name: "Lugar", color: "blue", createdAt: "t" },
        ],
        entities: [
          testEntity("e1", "Ana"),
          testEntity("e2", "Bia"),
          testEntity("e3", "Vale", { categoryId: "places", relations: [relation] }),
        ],
      }),
      "/a",
    );
    state().deleteCategory("people");
    expect(universe().categories.map((category) => category.id)).toEqual(["places"]);
    expect(universe().entities.map((entity) => entity.id)).toEqual(["e3"]);
    expect(universe().entities[0].relations).toEqual([relation]);
  });

  it("a tag removes its identifier from every entity and chapter", () => {
    const untagged = testChapter("c2", undefined, { tags: ["other"] });
    state().setUniverse(
      testUniverse({
        tags: [
          { id: "g", name: "magia" },
          { id: "other", name: "x" },
        ],
        entities: [testEntity("e1", "Ana", { tags: ["other", "g"] })],
        chapters: [testChapter("c1", undefined, { tags: ["g"] }), untagged],
      }),
      "/a",
    );
    state().deleteTag("g");
    expect(universe().tags.map((tag) => tag.id)).toEqual(["other"]);
    expect(universe().entities[0].tags).toEqual(["other"]);
    expect(universe().chapters.map((chapter) => chapter.tags)).toEqual([[], ["other"]]);
    expect(universe().chapters[1]).toBe(untagged);
  });
});

describe("book records and optional keys", () => {
  beforeEach(() => {
    state().setUniverse(testUniverse(), "/a");
  });

  it("are removed, not written as null or undefined, when given no value", () => {
    state().renameUniverse("Atlas", "Sinopse");
    state().setWorldMap({ dataUrl: "data:image/jpeg;base64,AA" });
    state().updateUniverseMetadata({ author: "Eu", isbn: "978" });
    state().setMonthlyGoal(5000);
    state().renameUniverse("Atlas");
    state().setWorldMap(null);
    state().updateUniverseMetadata({ isbn: undefined });
    state().setMonthlyGoal(null);
    const written = JSON.stringify(universe());
    expect(written).not.toMatch(/description|worldMap|isbn|monthlyGoal|null/);
    expect(Object.keys(universe())).toEqual([...Object.keys(testUniverse()), "metadata", "writingStats"]);
    expect(universe().metadata).toEqual({ author: "Eu" });
  });

  it("merge metadata patches over the old metadata", () => {
    state().updateUniverseMetadata({ author: "Eu" });
    state().updateUniverseMetadata({ language: "pt-BR" });
    expect(universe().metadata).toEqual({ author: "Eu", language: "pt-BR" });
  });

  it("replace the cover and the publishing settings whole", () => {
    const withoutContents = { ...defaultPublishSettings(), format: "markdown" as const, tocDepth: undefined };
    delete withoutContents.tocDepth;
    state().setPublishSettings({ ...defaultPublishSettings(), format: "pdf" });
    state().setPublishSettings(withoutContents);
    state().setCover({ ratio: 1.5, background: { kind: "color", color: "#000" }, texts: [] });
    state().setCover({ background: { kind: "color", color: "#fff" }, texts: [] });
    expect(universe()).toMatchObject({ publish: { format: "markdown" }, cover: { background: { color: "#fff" } } });
    expect(universe().cover).not.toHaveProperty("ratio");
    expect(universe().publish).toEqual(withoutContents);
    expect(universe().publish).not.toHaveProperty("tocDepth");
  });
});

describe("monthly goal", () => {
  it("creates the statistics when missing, stores 0, and removes the goal but keeps the days", () => {
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(30))] }), "/a");
    state().setMonthlyGoal(0);
    expect(universe().writingStats).toEqual({ dailyWords: {}, lastKnownTotal: 30, monthlyGoal: 0 });
    const writingStats = { dailyWords: { "2025-03-01": 12 }, lastKnownTotal: 9, monthlyGoal: 100 };
    state().setUniverse(testUniverse({ writingStats }), "/a");
    state().setMonthlyGoal(undefined);
    expect(universe().writingStats).toEqual({ dailyWords: { "2025-03-01": 12 }, lastKnownTotal: 9 });
    expect(state().isDirty).toBe(true);
  });
});

describe("writing progress", () => {
  beforeAll(() => {
    vi.stubEnv("TZ", "Europe/Berlin");
  });
  afterAll(() => {
    vi.unstubAllEnvs();
  });

  const writeChapter = (count: number) => state().updateChapter("c1", { content: words(count) });

  it("starts the statistics without booking words, stamping, or keeping the document saved", () => {
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(40))] }), "/a");
    const updatedAt = universe().updatedAt;
    state().recordWritingProgress();
    expect(universe().writingStats).toEqual({ dailyWords: {}, lastKnownTotal: 40 });
    expect(universe().updatedAt).toBe(updatedAt);
    expect(state().isDirty).toBe(true);
  });

  it("books the net change to the local day, across local midnight", () => {
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(0))] }), "/a");
    state().recordWritingProgress();
    vi.useFakeTimers({ now: new Date("2025-03-10T22:30:00.000Z") }); // 23:30 in Berlin
    writeChapter(120);
    state().recordWritingProgress();
    state().recordWritingProgress();
    writeChapter(70);
    state().recordWritingProgress();
    vi.setSystemTime(new Date("2025-03-10T23:30:00.000Z")); // 00:30 on the 11th in Berlin, the 10th in UTC
    writeChapter(100);
    state().recordWritingProgress();
    expect(universe().writingStats).toEqual({
      dailyWords: { "2025-03-10": 70, "2025-03-11": 30 },
      lastKnownTotal: 100,
    });
  });

  it("books the words of a mentioned entity's new name, the chapter itself unchanged", () => {
    vi.useFakeTimers({ now: new Date("2025-03-10T12:00:00.000Z") });
    const mentioning = doc(paragraph(mention("ana"), text("chega")));
    const entities = [testEntity("ana", "Ana Lima")];
    state().setUniverse(testUniverse({ entities, chapters: [testChapter("c1", mentioning)] }), "/a");
    state().recordWritingProgress();
    state().updateEntity("ana", { name: "Ana" });
    state().recordWritingProgress();
    expect(universe().writingStats).toEqual({ dailyWords: { "2025-03-10": -1 }, lastKnownTotal: 2 });
    state().deleteEntity("ana");
    state().recordWritingProgress();
    expect(universe().writingStats).toEqual({ dailyWords: { "2025-03-10": 0 }, lastKnownTotal: 3 });
  });

  it("marks unsaved but does not stamp when words are booked", () => {
    const writingStats = { dailyWords: {}, lastKnownTotal: 2 };
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(5))], writingStats }), "/a");
    const updatedAt = universe().updatedAt;
    state().recordWritingProgress();
    expect(universe().updatedAt).toBe(updatedAt);
    expect(state().isDirty).toBe(true);
  });
});

describe("history and ledger", () => {
  beforeEach(() => {
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(3))] }), "/a");
  });

  it("records a snapshot unstamped and a share stamped, both unsaved", () => {
    vi.useFakeTimers({ now: new Date("2025-05-01T12:00:00.000Z") });
    const updatedAt = universe().updatedAt;
    state().recordVersionSnapshot();
    expect(universe().versionSnapshots).toHaveLength(1);
    expect(universe().updatedAt).toBe(updatedAt);
    state().recordShare({ text: "Uma frase", kind: "quote", sourceTitle: "Capítulo 1" });
    expect(universe().sharedExcerpts).toEqual([
      expect.objectContaining({
        text: "Uma frase",
        kind: "quote",
        sourceTitle: "Capítulo 1",
        lastSharedAt: "2025-05-01T12:00:00.000Z",
      }),
    ]);
    expect(universe().updatedAt).toBe("2025-05-01T12:00:00.000Z");
    expect(state().isDirty).toBe(true);
  });
});

describe("document replacement and markSaved", () => {
  const open = (id: string): Universe => testUniverse({ id });

  it("clears the mark only while the open universe is still the written one", () => {
    state().newUniverse("Atlas");
    const { universe: written, documentGeneration } = state();
    state().addChapter("escrito durante a gravação");
    state().markSaved("/atlas.fabulano", written!, documentGeneration);
    expect(state()).toMatchObject({ filePath: "/atlas.fabulano", isDirty: true });
    state().markSaved("/atlas.fabulano", universe(), documentGeneration);
    expect(state().isDirty).toBe(false);
  });

  it.each<[string, (state: UniverseState) => void]>([
    ["setUniverse", (s) => s.setUniverse(open("b"), "/b.fabulano")],
    ["newUniverse", (s) => s.newUniverse("B")],
    ["closeUniverse", (s) => s.closeUniverse()],
    ["restoreUniverse", (s) => s.restoreUniverse(open("b"))],
  ])("does nothing for a save that began before %s", (_name, replace) => {
    state().setUniverse(open("a"), "/a.fabulano");
    state().updateChapter("none", {});
    const { universe: written, documentGeneration } = state();
    replace(state());
    expect(leavesStateAlone((s) => s.markSaved("/other.fabulano", written!, documentGeneration))).toBe(true);
  });

  it("opens a universe saved and unchanged, and restores one stamped and unsaved with the old path", () => {
    vi.useFakeTimers({ now: new Date("2025-05-01T12:00:00.000Z") });
    const read = open("a");
    state().setUniverse(read, "/a.fabulano");
    expect(state()).toMatchObject({ universe: read, filePath: "/a.fabulano", isDirty: false });
    state().restoreUniverse(open("copy"));
    expect(state()).toMatchObject({ filePath: "/a.fabulano", isDirty: true });
    expect(universe()).toMatchObject({ id: "copy", updatedAt: "2025-05-01T12:00:00.000Z" });
    state().closeUniverse();
    expect(state()).toMatchObject({ universe: null, filePath: null, isDirty: false });
  });
});

describe("a hand-edited universe", () => {
  // Values of the wrong type in the stored records: the actions read them as the views do and write only what
  // they were asked to change.
  const hostile = () =>
    ({
      ...testUniverse(),
      entities: [null, "entidade", { ...testEntity("e1", "Mira"), tags: "t1" }, testEntity("e2", "Porto", { tags: ["t1"] })],
      chapters: [null, { ...testChapter("c1"), order: "1", tags: null }, testChapter("c2", words(2), { order: 4, tags: ["t1"] })],
      tags: [null, { id: "t0", name: 3 }, { id: "t1", name: "Mar" }],
      metadata: "autor",
      writingStats: { dailyWords: "muitas", lastKnownTotal: {} },
    }) as unknown as Universe;

  beforeEach(() => state().setUniverse(hostile(), "/mundo.fabulano"));

  it("books no writing progress over statistics it cannot read, and keeps them", () => {
    const stats = universe().writingStats;
    expect(leavesStateAlone((s) => s.recordWritingProgress())).toBe(true);
    expect(universe().writingStats).toBe(stats);
  });

  it("deletes a tag from the records that list it, leaving the others as they are stored", () => {
    const [none, text, mira] = universe().entities;
    state().deleteTag("t1");
    expect(universe().entities.slice(0, 3)).toEqual([none, text, mira]);
    expect(universe().entities[2]).toBe(mira);
    expect(universe().entities[3].tags).toEqual([]);
    expect(universe().chapters[2].tags).toEqual([]);
    expect(universe().tags).toEqual([null, { id: "t0", name: 3 }]);
  });

  it("finds tags and edits records past the values that are no records", () => {
    expect(state().ensureTag("mar").id).toBe("t1");
    state().updateEntity("e2", { name: "Cais" });
    expect(universe().entities.map((entity) => entity?.name)).toEqual([undefined, undefined, "Mira", "Cais"]);
  });

  it("places a new chapter after the readable orders, and writes metadata over a value that is no record", () => {
    expect(state().addChapter("Novo").order).toBe(5);
    state().updateUniverseMetadata({ author: "Ana" });
    expect(universe().metadata).toEqual({ author: "Ana" });
  });
});

describe("the records held", () => {
  it("cannot be changed in place, as opened or after an edit", () => {
    state().setUniverse(testUniverse({ chapters: [testChapter("c1", words(2))] }), "/a.fabulano");
    const opened = universe().chapters[0];
    expect(() => (opened.title = "outro")).toThrow(TypeError);
    expect(() => opened.tags.push("mar")).toThrow(TypeError);
    state().updateChapter("c1", { content: words(3) });
    const edited = universe().chapters[0];
    expect(() => edited.content.content!.push(paragraph(text("mais")))).toThrow(TypeError);
    expect(() => (universe().name = "outro")).toThrow(TypeError);
  });
});
