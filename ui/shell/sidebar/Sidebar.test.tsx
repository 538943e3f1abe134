import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { answerQuestions } from "../../features/document-file/fakeQuestions";
import { universeStore } from "../../features/universe";
import { testChapter, testEntity, testUniverse } from "../../features/universe/testUniverse";
import { LocaleStore } from "../../i18n";
import { fakePreferencesHost } from "../../preferences/fakePreferencesHost";
import { Sidebar, type SidebarProps } from "./Sidebar";

vi.mock("../../host", async () => ({
  keyValueStore: (await import("../../preferences/fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

const windowOfWidth = (narrow: boolean) =>
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: narrow,
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
  }));
windowOfWidth(false);

const noop = () => {};
const PROPS: SidebarProps = {
  selectedChapterId: null,
  selectedEntityId: null,
  selectedTagId: null,
  searchOpen: false,
  statsOpen: false,
  mapOpen: false,
  settingsOpen: false,
  overviewOpen: true,
  onOpenOverview: noop,
  onOpenMap: noop,
  onSelectChapter: noop,
  onSelectEntity: noop,
  onSelectTag: noop,
  onOpenSearch: noop,
  onOpenStats: noop,
  onOpenSettings: noop,
  onAddChapter: noop,
  onAddEntity: noop,
  publishRail: null,
};

const store = () => universeStore.getState();

let questions: ReturnType<typeof answerQuestions> | undefined;

beforeEach(() => {
  fakePreferencesHost.reset();
  LocaleStore.getState().setLocale("en");
  store().setUniverse(
    testUniverse({
      chapters: [testChapter("Prologue"), testChapter("Second", undefined, { order: 1, tags: ["t1"] })],
      entities: [testEntity("e1", "Ana", { tags: ["t1"] })],
      tags: [{ id: "t1", name: "war" }],
    }),
    "/atlas.fabulano",
  );
});
afterEach(() => {
  cleanup();
  questions?.disconnect();
  questions = undefined;
});

function renameField(title: string) {
  fireEvent.doubleClick(screen.getByText(title));
  return screen.getByDisplayValue(title);
}

describe("Sidebar chapter rows", () => {
  it.each([
    ["a blank title becomes the untitled text of the current language", "   ", "(untitled)"],
    ["the text is trimmed", "  Part one ", "Part one"],
  ])("renaming: %s", (_name, typed, stored) => {
    render(<Sidebar {...PROPS} />);
    const field = renameField("Prologue");
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(store().universe?.chapters[0].title).toBe(stored);
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it("leaves the document saved when renamed to its own title, and cancels on Escape despite the blur after it", () => {
    render(<Sidebar {...PROPS} />);
    fireEvent.blur(renameField("Prologue"));
    expect(store().isDirty).toBe(false);

    const field = renameField("Prologue");
    fireEvent.change(field, { target: { value: "Gone" } });
    fireEvent.keyDown(field, { key: "Escape" });
    fireEvent.blur(field);
    expect(store().universe?.chapters[0].title).toBe("Prologue");
    expect(store().isDirty).toBe(false);
  });

  it("asks before deleting the active chapter, and a click on delete does not select the row", async () => {
    questions = answerQuestions(true);
    const onSelectChapter = vi.fn();
    render(<Sidebar {...PROPS} selectedChapterId="Second" onSelectChapter={onSelectChapter} />);
    fireEvent.click(screen.getByRole("button", { name: "Delete chapter" }));

    await vi.waitFor(() => expect(store().universe?.chapters.map((chapter) => chapter.id)).toEqual(["Prologue"]));
    expect(questions.asked.map(({ body, title, kind }) => ({ body, title, kind }))).toEqual([
      { body: 'Delete the chapter "Second"?', title: "Delete chapter", kind: "warning" },
    ]);
    expect(onSelectChapter).not.toHaveBeenCalled();
  });
});

describe("Sidebar tags and sections", () => {
  it("counts the chapters and entities that carry a tag", () => {
    render(<Sidebar {...PROPS} />);
    expect(screen.getByRole("button", { name: "war 2" })).toBeTruthy();
  });

  it("stores the collapsed sections after a toggle and reads them when first drawn", async () => {
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "Chapters" }));
    fireEvent.click(screen.getByRole("button", { name: "Personagem" }));
    await vi.waitFor(() => expect(fakePreferencesHost.onDisk().collapsedSections).toEqual(["chapters", "people"]));
    cleanup();

    render(<Sidebar {...PROPS} />);
    await vi.waitFor(() => expect(screen.queryByText("Prologue")).toBeNull());
    expect(screen.getByRole("button", { name: "Personagem" }).getAttribute("aria-expanded")).toBe("false");
    expect(screen.getByRole("button", { name: "Categories" }).getAttribute("aria-expanded")).toBe("true");
  });
});

describe("Sidebar category dialog", () => {
  it("creates a category without default fields as one with no field list", () => {
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "New category" }));
    const dialog = screen.getByRole("dialog", { name: "New category" });
    fireEvent.change(within(dialog).getByRole("textbox"), { target: { value: " Places " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "+" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));

    const created = store().universe!.categories[1];
    expect(created).toMatchObject({ name: "Places", color: "oklch(58% .13 35)" });
    expect(created).not.toHaveProperty("fieldTemplate");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stores an empty field list when every field of an edited category is removed", () => {
    act(() => store().updateCategory("people", { fieldTemplate: ["Age"] }));
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "Edit Personagem" }));
    const dialog = screen.getByRole("dialog", { name: "Edit category" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Selecionar cor oklch(58% .13 260)" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "×" }));
    fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));

    expect(store().universe!.categories[0]).toMatchObject({ color: "oklch(58% .13 260)", fieldTemplate: [] });
  });

  it.each([
    ["one entry", ["e1"], 'Deleting "Personagem" will also delete 1 entry in it. Continue?'],
    ["no entries", [], 'Delete the category "Personagem"?'],
  ])("asks about a category with %s, and a no keeps the dialog open", async (_name, entities, question) => {
    act(() => {
      for (const entity of store().universe!.entities) if (!entities.includes(entity.id)) store().deleteEntity(entity.id);
    });
    questions = answerQuestions(false);
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "Edit Personagem" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete category" }));

    await vi.waitFor(() => expect(questions?.asked.map((asked) => asked.body)).toEqual([question]));
    expect(screen.getByRole("dialog", { name: "Edit category" })).toBeTruthy();
    expect(store().universe!.categories).toHaveLength(1);
  });

  it("in a narrow window, takes Escape for its drawer, so that the page behind stays as it is", () => {
    windowOfWidth(true);
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "Open menu" }));
    expect(document.querySelector(".sidebar-drawer.open")).not.toBeNull();
    const escapeKey = new KeyboardEvent("keydown", { key: "Escape", cancelable: true });
    act(() => {
      window.dispatchEvent(escapeKey);
    });
    expect(document.querySelector(".sidebar-drawer.open")).toBeNull();
    expect(escapeKey.defaultPrevented).toBe(true);
    windowOfWidth(false);
  });

  it("lists an entry and a chapter of megabyte names cut, keeping the stored names", () => {
    const long = "Navegante ".repeat(100_000);
    act(() => {
      store().updateEntity("e1", { name: long });
      store().updateChapter("Prologue", { title: long });
    });
    render(<Sidebar {...PROPS} />);
    for (const row of document.querySelectorAll(".entity-row, .chapter-row-title"))
      expect(row.textContent!.length).toBeLessThan(1100);
    expect(document.querySelector(".entity-row")!.textContent).toBe(`${long.slice(0, 1000)}…`);
    expect(store().universe!.entities[0].name).toBe(long);
  });

  it("counts the entries of a category among list items that are no records, and deletes it", async () => {
    const universe = store().universe!;
    act(() => store().setUniverse({ ...universe, entities: [null, "Ana", 3, ...universe.entities] as never }, "/atlas.fabulano"));
    questions = answerQuestions(true);
    render(<Sidebar {...PROPS} />);
    fireEvent.click(screen.getByRole("button", { name: "Edit Personagem" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete category" }));

    await vi.waitFor(() => expect(store().universe!.categories).toHaveLength(0));
    expect(questions.asked.map((asked) => asked.body)).toEqual([
      'Deleting "Personagem" will also delete 1 entry in it. Continue?',
    ]);
    expect(store().universe!.entities).toEqual([null, "Ana", 3]);
  });
});
