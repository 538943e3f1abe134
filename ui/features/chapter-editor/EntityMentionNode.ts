import { mergeAttributes, Node } from "@tiptap/core";
import { Suggestion, type SuggestionOptions } from "@tiptap/suggestion";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import { entityMentionChip } from "./EntityMentionChip";
import { spaceAfterMention } from "./spaceAfterMention";

/** The attributes of a mention: the entity it points at and the text it shows in place of the entity's name. */
export interface EntityMentionAttrs {
  entityId: string | null;
  /** Shown instead of the entity's name when not empty. */
  label: string | null;
  [key: string]: unknown;
}

export interface EntityMentionOptions {
  /** The "[[" suggestion that types mentions; none leaves only pasting and the editor's own commands. */
  mentionSuggestion: Omit<SuggestionOptions<never, EntityMentionAttrs>, "editor"> | null;
}

/**
 * The inline atom that stands for an entity inside a text, drawn as a chip. It has no plain-text form, so a
 * plain-text copy leaves it out; as HTML it is an empty span carrying its attributes.
 */
export const EntityMentionNode = Node.create<EntityMentionOptions>({
  name: ENTITY_MENTION,
  group: "inline",
  inline: true,
  atom: true,
  selectable: true,
  draggable: false,

  addOptions() {
    return { mentionSuggestion: null };
  },

  addAttributes() {
    return {
      entityId: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-entity-id"),
        renderHTML: (attributes) => ({ "data-entity-id": attributes.entityId }),
      },
      label: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-label"),
        renderHTML: (attributes) => (attributes.label ? { "data-label": attributes.label } : {}),
      },
    };
  },

  parseHTML() {
    return [{ tag: "span[data-entity-mention]" }];
  },

  renderHTML({ HTMLAttributes }) {
    return ["span", mergeAttributes(HTMLAttributes, { "data-entity-mention": "" })];
  },

  renderText() {
    return "";
  },

  addNodeView() {
    return ({ node }) => entityMentionChip(node);
  },

  addProseMirrorPlugins() {
    const suggestion = this.options.mentionSuggestion;
    return suggestion === null
      ? [spaceAfterMention()]
      : [spaceAfterMention(), Suggestion({ editor: this.editor, ...suggestion })];
  },
});
