import type { Editor } from "@tiptap/core";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { laidOutThrough } from "./StepwiseLayout";

export const HIGHLIGHT_RETRIES = 30;
export const HIGHLIGHT_DURATION_MS = 2600;

/**
 * The drawn chip of the first mention of the entity, or null while none is drawn; "waiting" while the text above
 * it is still to be laid out, since a scroll to it would then stop short or beyond.
 */
function firstMentionChip(editor: Editor, entityId: string): HTMLElement | null | "waiting" {
  // Before the editor is mounted its view has no DOM to look into.
  if (!editor.isInitialized) return null;
  let chip: HTMLElement | null | "waiting" = null;
  editor.state.doc.descendants((node, position) => {
    if (chip !== null) return false;
    if (node.type.name !== ENTITY_MENTION || node.attrs.entityId !== entityId) return true;
    const drawn = editor.view.nodeDOM(position);
    if (drawn instanceof HTMLElement && !laidOutThrough(editor.state, position)) chip = "waiting";
    else if (drawn instanceof HTMLElement) {
      chip = drawn.matches(".entity-mention") ? drawn : drawn.querySelector<HTMLElement>(".entity-mention");
    }
    return false;
  });
  return chip;
}

/**
 * Scrolls the entity's first chip to the middle of the view and highlights every chip of the entity for
 * 2600 ms. Chips are drawn a little after the text, so it looks again on each animation frame, 31 times at
 * most, and as long as the text above the chip is still being laid out. The returned function cancels the run and clears the highlight; a cancelled run never touches a newer
 * one's highlight.
 */
export function highlightFirstMention(editor: Editor, entityId: string): () => void {
  const { setHighlightedEntity } = NavigationRequestStore.getState();
  let cancelled = false;
  let frame: number | undefined;
  let timer: number | undefined;
  let tries = 0;

  const attempt = () => {
    if (cancelled) return;
    const chip = firstMentionChip(editor, entityId);
    if (chip === "waiting") {
      frame = requestAnimationFrame(attempt);
      return;
    }
    if (chip === null) {
      if (tries++ < HIGHLIGHT_RETRIES) frame = requestAnimationFrame(attempt);
      return;
    }
    const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
    chip.scrollIntoView({ block: "center", behavior: reducedMotion ? "auto" : "smooth" });
    setHighlightedEntity(entityId);
    timer = window.setTimeout(() => setHighlightedEntity(null), HIGHLIGHT_DURATION_MS);
  };
  attempt();

  return () => {
    cancelled = true;
    if (frame !== undefined) cancelAnimationFrame(frame);
    window.clearTimeout(timer);
    setHighlightedEntity(null);
  };
}
