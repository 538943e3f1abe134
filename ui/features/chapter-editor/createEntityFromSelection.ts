import type { Editor } from "@tiptap/core";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import { selectedText } from "./selectedText";

/** Makes an entity named after the selected text; gives its id, or null when none was made. */
export type CreateEntityFromText = (text: string) => string | null;

/**
 * Replaces the selected name by a mention of a new entity of that name; no space is added after it. One undo
 * takes both back (`UndoableEntityCreation`).
 */
export function createEntityFromSelection(editor: Editor, createEntity: CreateEntityFromText | undefined): void {
  if (createEntity === undefined || !editor.isEditable) return;
  const { from, to } = editor.state.selection;
  const text = selectedText(editor.state);
  if (text === "") return;
  const entityId = createEntity(text);
  if (entityId === null) return;
  editor.storage.undoableEntityCreation.created.set(entityId, null);
  editor
    .chain()
    .focus()
    .insertContentAt({ from, to }, { type: ENTITY_MENTION, attrs: { entityId, label: null } })
    .run();
}
