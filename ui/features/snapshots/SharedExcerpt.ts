/** `quote`: a chapter passage; `entity`: an entity card; `milestone`: an overview milestone. */
export type SharedExcerptKind = "quote" | "entity" | "milestone";

/** A text the user shared as a card image, counted once per normalised text. */
export interface SharedExcerpt {
  id: string;
  /** The shared text with whitespace runs collapsed to one space and trimmed. */
  text: string;
  kind: SharedExcerptKind;
  sourceId?: string;
  sourceTitle?: string;
  shareCount: number;
  firstSharedAt: string;
  lastSharedAt: string;
}

/** One share as the share-card dialog reports it. */
export interface Share {
  text: string;
  kind: SharedExcerptKind;
  sourceId?: string;
  sourceTitle?: string;
}
