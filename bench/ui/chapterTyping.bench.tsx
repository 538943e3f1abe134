// @vitest-environment jsdom
// Run with: npx vitest bench --run bench/ui/chapterTyping.bench.tsx
// Typing into the 50,000-word chapter with the chapter pane and the status bar mounted as the shell mounts
// them: each keystroke runs the editor's transaction, hands the whole document to the store, and redraws the
// pane and the word count.
import { act, render } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { bench, describe } from "vitest";
import { ChapterPane } from "../../ui/features/chapter-editor/ChapterPane";
import { StatusBar } from "../../ui/features/chapter-editor/StatusBar";
import { universeStore } from "../../ui/features/universe/store";
import { generateUniverse } from "./generateUniverse";

// jsdom lays nothing out; the editor only needs these to exist.
Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
Range.prototype.getBoundingClientRect = () => new DOMRect();
document.elementFromPoint = () => null;

const universe = generateUniverse();
const chapterId = universe.chapters[0].id;
universeStore.getState().setUniverse(universe, "/bench.fabulano");

function ShownChapter() {
  return (
    <>
      <ChapterPane
        chapterId={chapterId}
        highlightEntityId={null}
        scrollResetKey={0}
        historyPanelOpen={false}
        onToggleHistory={() => undefined}
        onShareQuote={() => undefined}
      />
      <StatusBar chapterId={chapterId} />
    </>
  );
}

await act(async () => {
  render(<ShownChapter />);
});
while (document.querySelector(".ProseMirror") === null) {
  await act(() => new Promise((wait) => setTimeout(wait, 10)));
}
const editor = (document.querySelector(".ProseMirror") as unknown as { editor: Editor }).editor;
const statusBar = document.querySelector(".status-bar")!;
if (statusBar.textContent !== "50.000 palavras") throw new Error(`status bar reads ${statusBar.textContent}`);

const middle = TextSelection.near(editor.state.doc.resolve(Math.floor(editor.state.doc.content.size / 2)));
editor.view.dispatch(editor.state.tr.setSelection(middle));
const TYPED = "uma frase nova ";
let typed = 0;

describe("chapter of 50,000 words, 120 chapters and 800 entities in the universe", () => {
  bench(
    "keystroke: transaction, document to the store, pane and word count redrawn",
    () => {
      act(() => {
        const key = TYPED[typed++ % TYPED.length];
        editor.view.dispatch(editor.state.tr.insertText(key).scrollIntoView());
      });
    },
    { time: 3000, warmupTime: 500 },
  );
});
