import type { Editor } from "@tiptap/core";
import type { EntityNameResolver } from "../rich-text/entityNameResolver";
import { plainTextRange, type TextMatch } from "./plainTextRange";

const REVEAL_RETRIES = 30;

/** Scrolls `scroller` so that the editor's selection stands in its middle. */
function centreSelection(editor: Editor, scroller: HTMLElement) {
  const { from, to } = editor.state.selection;
  const start = editor.view.coordsAtPos(from);
  const end = editor.view.coordsAtPos(to);
  const box = scroller.getBoundingClientRect();
  const middle = (start.top + end.bottom) / 2;
  scroller.scrollTop += middle - (box.top + scroller.clientHeight / 2);
}

/**
 * Selects a stretch of the text, as search read it, gives the editor the keyboard and brings the stretch to the
 * middle of `scroller`. The editor's view may not be mounted yet when it opens, so it looks again on each
 * animation frame, 31 times at most. Returns the function that cancels a run not yet done.
 */
export function revealTextMatch(
  editor: Editor,
  scroller: () => HTMLElement | null,
  match: TextMatch,
  resolveName: EntityNameResolver,
): () => void {
  let frame: number | undefined;
  let tries = 0;
  const attempt = () => {
    const shown = scroller();
    if (editor.isDestroyed) return;
    if (!editor.isInitialized || shown === null) {
      if (tries++ < REVEAL_RETRIES) frame = requestAnimationFrame(attempt);
      return;
    }
    const range = plainTextRange(editor.state.doc, match, resolveName);
    if (range === null) return;
    editor.chain().setTextSelection(range).focus(null, { scrollIntoView: false }).run();
    centreSelection(editor, shown);
  };
  attempt();
  return () => {
    if (frame !== undefined) cancelAnimationFrame(frame);
  };
}
