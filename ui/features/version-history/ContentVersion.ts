import type { RichTextDocument } from "../rich-text/RichTextDocument";

/** A chapter's text or an entity's description as one snapshot holds it. */
export interface ContentVersion {
  /** The snapshot's time. */
  timestamp: string;
  content: RichTextDocument;
}

/** Reads the versions of one text: universe id and target id in, oldest snapshot first out. */
export type FetchHistory = (universeId: string, targetId: string) => Promise<ContentVersion[]>;
