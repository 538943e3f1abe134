import { act, cleanup, render } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { ChapterPane } from "./ChapterPane";
import { stubEditorLayout } from "./testEditorLayout";

vi.mock("../../frame/whenIdle", () => import("../../frame/testIdleMoments").then((idle) => idle.idleMomentsModule));

// jsdom lays nothing out; the editor only needs what it asks of the layout to exist.
beforeAll(stubEditorLayout);

const TITLE = "6 — Epílogo no cais";

beforeEach(() => {
  const content = doc(paragraph(text("Era uma vez.")), paragraph(text("O fim.")));
  universeStore.getState().setUniverse(testUniverse({ chapters: [testChapter("c", content, { title: TITLE })] }), "/a.fabulano");
});
afterEach(cleanup);

async function paneWithTitleFocused(caret: number) {
  render(
    <ChapterPane
      chapterId="c"
      highlightEntityId={null}
      revealMatch={null}
      focusText={false}
      scrollResetKey={0}
      historyPanelOpen={false}
      onToggleHistory={() => undefined}
      onShareQuote={() => undefined}
      countUse={() => undefined}
    />,
  );
  // The editor's module arrives after the pane is drawn.
  const editor = await vi.waitFor(
    () => {
      const content = document.querySelector(".ProseMirror") as (HTMLElement & { editor: Editor }) | null;
      if (content === null) throw new Error("the text is not drawn yet");
      return content.editor;
    },
    { timeout: 10_000 },
  );
  // The caret somewhere in the text, as the writer left it.
  act(() => {
    editor.commands.setTextSelection(8);
  });
  const title = document.querySelector<HTMLTextAreaElement>(".chapter-title-input")!;
  title.focus();
  title.setSelectionRange(caret, caret);
  return { editor, title };
}

describe("ChapterPane title", () => {
  it.each([
    ["Enter", "Enter", 3],
    ["ArrowDown at the title's end", "ArrowDown", TITLE.length],
  ])("%s gives the keyboard to the start of the text", async (_, key, caret) => {
    const { editor, title } = await paneWithTitleFocused(caret);
    const press = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
    act(() => {
      title.dispatchEvent(press);
    });
    expect(press.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(editor.view.dom);
    expect(editor.state.selection.from).toBe(1);
    expect(editor.state.selection.empty).toBe(true);
    expect(title.value).toBe(TITLE);
  });

  it("ArrowDown inside the title moves its caret and leaves the keyboard there", async () => {
    const { title } = await paneWithTitleFocused(3);
    const press = new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true, cancelable: true });
    act(() => {
      title.dispatchEvent(press);
    });
    expect(press.defaultPrevented).toBe(false);
    expect(document.activeElement).toBe(title);
  });
});

describe("ChapterPane text", () => {
  it("writes a key typed into the open universe at once, and redraws what follows the text after the frame", async () => {
    const { editor } = await paneWithTitleFocused(0);
    const heard = vi.fn();
    const stopHearing = universeStore.subscribe(heard);
    universeStore
      .getState()
      .markSaved("/a.fabulano", universeStore.getState().universe!, universeStore.getState().documentGeneration);
    heard.mockClear();
    editor.commands.insertContentAt(8, "Z");
    const { universe, isDirty } = universeStore.getState();
    expect(JSON.stringify(universe?.chapters[0]?.content)).toContain("Era umaZ vez.");
    expect(isDirty).toBe(true);
    expect(heard).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(heard).toHaveBeenCalledTimes(1), { timeout: 10_000 });
    stopHearing();
  });
});
