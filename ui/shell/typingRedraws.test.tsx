import type { Editor } from "@tiptap/core";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "../features/document-file/fakeDocumentHost";
import { doc, paragraph, text } from "../features/rich-text/testDocuments";
import { universeStore } from "../features/universe";
import { AppShell } from "./AppShell";
import { stubWideWindow } from "./testWideWindow";

vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));

stubWideWindow();

// Each draw of the sidebar's chapter and category lists, counted in the test alone; so are those of the top
// bar's menu and of the chapter header's history button.
const draws = vi.hoisted(() => ({ chapters: 0, categories: 0 }));
const shellDraws = vi.hoisted(() => ({ topBar: 0, chapterHeader: 0 }));
// Each draw of the main panel and of the text's toolbar buttons, while keys go through the editor itself.
const textDraws = vi.hoisted(() => ({ mainPanel: 0, toolbarButtons: 0 }));
vi.mock("./sidebar/ChapterSection", async (original) => {
  const { ChapterSection } = await original<typeof import("./sidebar/ChapterSection")>();
  return { ChapterSection: (props: Parameters<typeof ChapterSection>[0]) => (draws.chapters++, ChapterSection(props)) };
});
vi.mock("./sidebar/CategorySection", async (original) => {
  const { CategorySection } = await original<typeof import("./sidebar/CategorySection")>();
  return { CategorySection: (props: Parameters<typeof CategorySection>[0]) => (draws.categories++, CategorySection(props)) };
});

vi.mock("./topbar/ProjectMenu", async (original) => {
  const { ProjectMenu } = await original<typeof import("./topbar/ProjectMenu")>();
  return { ProjectMenu: (props: Parameters<typeof ProjectMenu>[0]) => (shellDraws.topBar++, ProjectMenu(props)) };
});
vi.mock("../frame/HistoryToggleButton", async (original) => {
  const historyToggle = await original<typeof import("../frame/HistoryToggleButton")>();
  const { HistoryToggleButton } = historyToggle;
  return {
    ...historyToggle,
    HistoryToggleButton: (props: Parameters<typeof HistoryToggleButton>[0]) => (
      shellDraws.chapterHeader++, HistoryToggleButton(props)
    ),
  };
});

vi.mock("./MainPanel", async (original) => {
  const { MainPanel } = await original<typeof import("./MainPanel")>();
  return { MainPanel: (props: Parameters<typeof MainPanel>[0]) => (textDraws.mainPanel++, MainPanel(props)) };
});
vi.mock("../features/chapter-editor/ToolbarButton", async (original) => {
  const { ToolbarButton } = await original<typeof import("../features/chapter-editor/ToolbarButton")>();
  return {
    ToolbarButton: (props: Parameters<typeof ToolbarButton>[0]) => (textDraws.toolbarButtons++, ToolbarButton(props)),
  };
});

beforeEach(() => {
  universeStore.getState().closeUniverse();
  host.reset({ preferences: { analyticsConsent: false, onboardingSeen: true, locale: "en" } });
});
afterEach(cleanup);

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

async function openWorldWithChapter() {
  render(<AppShell />);
  fireEvent.change(await screen.findByRole("textbox", { name: "World name" }), { target: { value: "Atlas" } });
  fireEvent.click(screen.getByRole("button", { name: "New World" }));
  await screen.findByRole("banner");
  act(() => {
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "N", ctrlKey: true, shiftKey: true, bubbles: true }));
  });
  await settle();
  const store = universeStore.getState();
  const entity = store.addEntity(store.universe!.categories[0].id, "Ana");
  await settle();
  return { chapter: universeStore.getState().universe!.chapters[0], entity };
}

// What the chapter pane hands the store after each key: the whole text.
const typed = (words: string) => doc(paragraph(text(words)));

describe("the sidebar while typing", () => {
  it("is not drawn again for keystrokes in a chapter or a description, only for what it shows", async () => {
    const { chapter, entity } = await openWorldWithChapter();
    await vi.waitFor(() => expect(document.querySelector(".chapter-row.active")?.textContent).toBe("New Chapter"));
    const before = { ...draws };

    let words = "";
    for (const key of "era uma vez") {
      words += key;
      act(() => universeStore.getState().updateChapter(chapter.id, { content: typed(words) }));
      act(() => universeStore.getState().updateEntity(entity.id, { content: typed(words) }));
    }
    await settle();
    expect(universeStore.getState().universe!.chapters[0].content).toEqual(typed("era uma vez"));
    expect(draws).toEqual(before);

    act(() => universeStore.getState().updateChapter(chapter.id, { title: "Prólogo" }));
    act(() => universeStore.getState().updateEntity(entity.id, { name: "Ana Lima" }));
    expect(draws.chapters).toBeGreaterThan(before.chapters);
    expect(draws.categories).toBeGreaterThan(before.categories);
    expect(document.querySelector(".chapter-row.active")?.textContent).toBe("Prólogo");
    expect(screen.getByText("Ana Lima")).toBeTruthy();
  });

  it("draws neither the top bar nor the chapter's header again for keystrokes, only for what they show", async () => {
    const { chapter } = await openWorldWithChapter();
    await vi.waitFor(() => expect(document.querySelector(".chapter-title-input")).not.toBeNull());
    // The first key marks the world unsaved, which the top bar shows.
    act(() => universeStore.getState().updateChapter(chapter.id, { content: typed("e") }));
    await settle();
    const before = { ...shellDraws };

    let words = "e";
    for (const key of "ra uma vez") {
      words += key;
      act(() => universeStore.getState().updateChapter(chapter.id, { content: typed(words) }));
    }
    await settle();
    expect(shellDraws.topBar).toBe(before.topBar);
    expect(shellDraws.chapterHeader).toBe(before.chapterHeader);

    act(() => universeStore.getState().updateChapter(chapter.id, { title: "Prólogo", reviewed: true }));
    expect(shellDraws.chapterHeader).toBeGreaterThan(before.chapterHeader);
    expect(screen.getByDisplayValue("Prólogo")).toBeTruthy();
    expect(document.querySelector(".history-toggle-button[aria-pressed='true']")).not.toBeNull();
  });
});

describe("the shell when the history panel opens", () => {
  it("draws neither the sidebar nor the top bar again", async () => {
    await openWorldWithChapter();
    await vi.waitFor(() => expect(document.querySelector(".history-toggle-button")).not.toBeNull());
    await settle();
    const before = { ...draws, topBar: shellDraws.topBar };
    fireEvent.click(document.querySelector(".chapter-pane-header .history-toggle-button:last-child")!);
    await vi.waitFor(() => expect(document.querySelector(".version-panel")).not.toBeNull());
    expect({ ...draws, topBar: shellDraws.topBar }).toEqual(before);
  });
});

describe("the chapter's text while typing", () => {
  it("draws again only its word count for keys typed in the editor, its toolbar when a format changes", async () => {
    await openWorldWithChapter();
    await vi.waitFor(() => expect(document.querySelector(".chapter-pane .ProseMirror")).not.toBeNull());
    const { editor } = document.querySelector(".chapter-pane .ProseMirror") as unknown as { editor: Editor };
    // The first key marks the world unsaved, which the top bar shows.
    act(() => void editor.commands.insertContent("e"));
    await settle();
    const before = { ...textDraws };
    const viewUpdates = vi.spyOn(editor.view, "updateState");

    for (const key of "ra uma vez") act(() => void editor.commands.insertContent(key));
    await settle();
    expect(universeStore.getState().universe!.chapters[0].content).toEqual(typed("era uma vez"));
    expect(document.querySelector(".status-bar")?.textContent).toBe("3 words");
    expect(textDraws).toEqual(before);
    // The editor's view is brought up to date by each key's own transaction, and by nothing drawn after it.
    expect(viewUpdates).toHaveBeenCalledTimes("ra uma vez".length);

    act(() => void editor.chain().selectAll().toggleBold().run());
    await settle();
    expect(textDraws.toolbarButtons).toBeGreaterThan(before.toolbarButtons);
    expect(screen.getByRole("button", { name: "B" }).classList.contains("active")).toBe(true);
  });
});
