import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EditorState } from "@tiptap/pm/state";
import type { EntityNameResolver } from "../rich-text/entityNameResolver";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";

/**
 * The text of the selection with one space between blocks and no line breaks, trimmed. Mentions contribute
 * nothing, or, given a resolver, their entity's current name (never their label).
 */
export function selectedText(state: EditorState, resolveName?: EntityNameResolver): string {
  const { from, to } = state.selection;
  const leafText = (node: ProseMirrorNode) => {
    if (resolveName === undefined || node.type.name !== ENTITY_MENTION) return "";
    const entityId = node.attrs.entityId;
    return resolveName(typeof entityId === "string" ? entityId : "");
  };
  return state.doc.textBetween(from, to, " ", leafText).trim();
}
