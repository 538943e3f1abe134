/** A mark on a text node: `bold`, `italic`, `link`, ... with its attributes when the mark type has any. */
export interface RichTextMark {
  type: string;
  attrs?: Record<string, unknown>;
}

/**
 * One node of a stored rich-text tree, in the editor's JSON document model. The tree is kept exactly as the
 * editor produced it: keys `type`, `attrs`, `content`, `marks`, `text`, each only when it applies.
 */
export interface RichTextNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: RichTextNode[];
  marks?: RichTextMark[];
  text?: string;
}

/** The root of a chapter text or an entity description. */
export interface RichTextDocument extends RichTextNode {
  type: "doc";
}

/** The program's own inline atom: a reference to an entity, shown as its label or the entity's current name. */
export const ENTITY_MENTION = "entityMention";

export interface EntityMentionAttributes {
  entityId: string | null;
  label: string | null;
}
