import { Extension, type Editor } from "@tiptap/core";
import { Plugin, PluginKey, TextSelection } from "@tiptap/pm/state";
import { Decoration, DecorationSet, type EditorView } from "@tiptap/pm/view";

interface DocumentRange {
  from: number;
  to: number;
}

// The meta of a transaction that marks a range, or with null clears the mark.
const foundMatchKey = new PluginKey<DecorationSet>("foundMatch");

function clearMark(view: EditorView): boolean {
  if (foundMatchKey.getState(view.state) !== DecorationSet.empty) {
    view.dispatch(view.state.tr.setMeta(foundMatchKey, null));
  }
  // The key or click goes on to do what it does.
  return false;
}

/**
 * The mark of a match that search opened the text at: drawn over the words, not a selection of them, so the
 * first key typed goes in beside the writer's word instead of replacing it. It goes with the next key, click,
 * edit or move of the caret.
 */
export const FoundMatchMark = Extension.create({
  name: "foundMatchMark",

  addProseMirrorPlugins() {
    return [
      new Plugin<DecorationSet>({
        key: foundMatchKey,
        state: {
          init: () => DecorationSet.empty,
          apply(transaction, marks, before, after) {
            const marked = transaction.getMeta(foundMatchKey) as DocumentRange | null | undefined;
            if (marked === null) return DecorationSet.empty;
            if (marked !== undefined) {
              return DecorationSet.create(transaction.doc, [Decoration.inline(marked.from, marked.to, { class: "found-match" })]);
            }
            const caretMoved = transaction.selectionSet && !after.selection.eq(before.selection);
            return transaction.docChanged || caretMoved ? DecorationSet.empty : marks;
          },
        },
        props: {
          decorations: (state) => foundMatchKey.getState(state),
          handleDOMEvents: { keydown: clearMark, mousedown: clearMark },
        },
      }),
    ];
  },
});

/** Puts the caret at the start of `range` and marks the range (see `FoundMatchMark`). */
export function markFoundMatch(editor: Editor, range: DocumentRange): void {
  const { state } = editor.view;
  editor.view.dispatch(state.tr.setSelection(TextSelection.create(state.doc, range.from)).setMeta(foundMatchKey, range));
}
