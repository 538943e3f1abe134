import { act, cleanup, render } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { afterEach, beforeAll, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import ChapterEditor from "./ChapterEditor";

// The framework destroys an editor whose render has not committed one tick after making it; on a busy
// machine that tick can come before the commit. The first editor made here is handed over destroyed.
vi.mock("@tiptap/react", async (importOriginal) => {
  const actual = await importOriginal<typeof import("@tiptap/react")>();
  let first = true;
  return {
    ...actual,
    useEditor: (...args: Parameters<typeof actual.useEditor>) => {
      const editor = actual.useEditor(...args);
      if (first && editor !== null) {
        first = false;
        editor.destroy();
      }
      return editor;
    },
  };
});

beforeAll(() => {
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect();
  document.elementFromPoint = () => null;
});
afterEach(cleanup);

it("shows the text in the editor made after one destroyed before it mounted", async () => {
  universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
  const onChange = vi.fn();
  let view!: ReturnType<typeof render>;
  await act(async () => {
    view = render(<ChapterEditor content={doc(paragraph(text("O começo")))} onChange={onChange} />);
  });
  await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
  const editor = (view.container.querySelector(".ProseMirror") as unknown as { editor: Editor }).editor;
  expect(editor.isDestroyed).toBe(false);
  expect(editor.getText()).toBe("O começo");
  expect(onChange).not.toHaveBeenCalled();
});
