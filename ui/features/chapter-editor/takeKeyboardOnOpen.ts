import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import type { EntityNameResolver } from "../rich-text/entityNameResolver";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import type { TextMatch } from "../../frame/TextMatch";
import { markFoundMatch } from "./FoundMatchMark";
import { plainTextRange } from "./plainTextRange";
import { laidOutThrough } from "./StepwiseLayout";

const OPEN_RETRIES = 30;

/** Whether the keyboard is in a field of the page outside the editor, where the user may already be typing. */
function typingOutside(editor: Editor): boolean {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || editor.view.dom.contains(focused)) return false;
  return focused.isContentEditable || focused.matches("input, textarea, select");
}

/** Where a just opened text puts its caret: at a search match, or after an entity's first mention. */
export interface OpeningPlace {
  match: TextMatch | null;
  mentionOf: string | null;
}

/** Puts the caret right after the first mention of the entity, where its highlight brings the text; none, none. */
function caretAfterFirstMention(editor: Editor, entityId: string) {
  let after: number | null = null;
  editor.state.doc.descendants((node, position) => {
    if (after !== null) return false;
    if (node.type.name === ENTITY_MENTION && node.attrs.entityId === entityId) after = position + node.nodeSize;
    return after === null;
  });
  if (after !== null) editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, after)));
}

/** Scrolls `scroller` so that the range of the editor's text stands in its middle. */
function centreRange(editor: Editor, scroller: HTMLElement, { from, to }: { from: number; to: number }) {
  const start = editor.view.coordsAtPos(from);
  const end = editor.view.coordsAtPos(to);
  const box = scroller.getBoundingClientRect();
  const middle = (start.top + end.bottom) / 2;
  scroller.scrollTop += middle - (box.top + scroller.clientHeight / 2);
}

/**
 * Gives a just opened editor the keyboard and, with a match, puts the caret at that stretch of the text (as
 * search read it), marks it and brings it to the middle of `scroller`; with an entity instead, puts the caret
 * after its first mention, which the editor's highlight brings into view. The editor's view may not be mounted yet
 * when it opens, so it looks again on each animation frame, 31 times at most, and with a match as long as the text
 * above it is still being laid out; a focus the user has moved
 * elsewhere meanwhile, or a field outside the editor that holds the keyboard (the chapter's title, clicked
 * before the editor was ready), is left where it is. Returns the function that cancels a run not yet done.
 */
export function takeKeyboardOnOpen(
  editor: Editor,
  scroller: () => HTMLElement | null,
  { match, mentionOf }: OpeningPlace,
  resolveName: EntityNameResolver,
): () => void {
  const focusAtOpening = document.activeElement;
  let frame: number | undefined;
  let tries = 0;
  const attempt = () => {
    const shown = scroller();
    if (editor.isDestroyed) return;
    if (!editor.isInitialized || shown === null) {
      if (tries++ < OPEN_RETRIES) frame = requestAnimationFrame(attempt);
      return;
    }
    const focusMoved = document.activeElement !== focusAtOpening && document.activeElement !== document.body;
    if (focusMoved || typingOutside(editor)) return;
    const range = match === null ? null : plainTextRange(editor.state.doc, match, resolveName);
    // Centred before the text above it is laid out, the match would drift off the middle.
    if (range !== null && !laidOutThrough(editor.state, range.from)) {
      frame = requestAnimationFrame(attempt);
      return;
    }
    if (range !== null) markFoundMatch(editor, range);
    else if (mentionOf !== null) caretAfterFirstMention(editor, mentionOf);
    // The view's own focus, at once: the framework's focus command waits a frame, in which a click elsewhere
    // would already have taken the keyboard.
    editor.view.focus();
    if (range !== null) centreRange(editor, shown, range);
  };
  attempt();
  return () => {
    if (frame !== undefined) cancelAnimationFrame(frame);
  };
}
