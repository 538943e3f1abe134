import type { Editor } from "@tiptap/core";
import { ReactRenderer } from "@tiptap/react";
import type { SuggestionProps } from "@tiptap/suggestion";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import type { EntityMentionAttrs, EntityMentionOptions } from "./EntityMentionNode";
import { MentionPopup, type MentionPopupHandle, type MentionPopupProps } from "./MentionPopup";
import { parseMentionQuery } from "./parseMentionQuery";

/** The name of an entity created from the popup with nothing typed; the same in both languages. */
const UNNAMED_ENTITY = "Nova entidade";

type MentionSuggestionProps = SuggestionProps<never, EntityMentionAttrs>;

/** Replaces the typed "[[" and query by the mention and one space, in one transaction. */
function insertMention({
  editor,
  range,
  props,
}: {
  editor: Editor;
  range: { from: number; to: number };
  props: EntityMentionAttrs;
}) {
  editor
    .chain()
    .focus()
    .insertContentAt(range, [
      { type: ENTITY_MENTION, attrs: { entityId: props.entityId, label: props.label } },
      { type: "text", text: " " },
    ])
    .run();
}

// The popup reads the open universe at every start and update of the suggestion, not through a subscription.
function popupProps(suggestion: MentionSuggestionProps): Omit<MentionPopupProps, "ref"> {
  const { label, search } = parseMentionQuery(suggestion.query);
  const universe = readUniverse(universeStore.getState().universe);
  return {
    query: search,
    label,
    entities: universe?.entities ?? [],
    categories: universe?.categories ?? [],
    onSelectEntity: (entityId) => suggestion.command({ entityId, label }),
    onCreateEntity: (categoryId) => {
      const entity = universeStore.getState().addEntity(categoryId, search.trim() || UNNAMED_ENTITY);
      suggestion.command({ entityId: entity.id, label });
    },
  };
}

function renderMentionPopup() {
  let popup: ReactRenderer<MentionPopupHandle, MentionPopupProps> | undefined;
  let unmount: (() => void) | undefined;
  return {
    onStart(suggestion: MentionSuggestionProps) {
      popup = new ReactRenderer(MentionPopup, { editor: suggestion.editor, props: popupProps(suggestion) });
      unmount = suggestion.mount(popup.element);
    },
    onUpdate(suggestion: MentionSuggestionProps) {
      popup?.updateProps(popupProps(suggestion));
    },
    onKeyDown({ event }: { event: KeyboardEvent }) {
      // Enter belongs to the popup even before it has drawn.
      return popup?.ref?.onKeyDown(event) ?? event.key === "Enter";
    },
    onExit() {
      unmount?.();
      popup?.destroy();
      popup = undefined;
      unmount = undefined;
    },
  };
}

/**
 * The suggestion typed after "[[": spaces belong to the query, the popup opens at once and lists entities from
 * the store, and choosing one inserts its mention. The framework keeps a trigger closed with Escape closed
 * while the user types on after the same "[[".
 */
export function mentionSuggestion(): NonNullable<EntityMentionOptions["mentionSuggestion"]> {
  return {
    char: "[[",
    allowSpaces: true,
    command: insertMention,
    render: renderMentionPopup,
  };
}
