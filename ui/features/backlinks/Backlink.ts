/** One place where an entity is mentioned: a top-level block of a chapter text or an entity description. */
export interface Backlink {
  sourceType: "chapter" | "entity";
  /** The `id` of the chapter or entity whose text holds the mention. */
  sourceId: string;
  /** The chapter's title as stored (possibly empty), or the entity's name. */
  sourceTitle: string;
  /** The plain text of the mentioning block, trimmed and whole. */
  excerpt: string;
}

/** Every entity's backlinks by entity id; an entity mentioned nowhere has no key. */
export type MentionIndex = Map<string, Backlink[]>;
