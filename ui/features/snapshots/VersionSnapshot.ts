import type { RichTextDocument } from "../rich-text/RichTextDocument";

/** One earlier state of all chapter texts and entity descriptions, compressed into the document. */
export interface VersionSnapshot {
  timestamp: string;
  /** `fnv1aHex` of the payload text. */
  contentHash: string;
  /** The payload text as zlib in Base64. */
  data: string;
  /**
   * Set on the snapshot a restore takes of the texts it replaces. These do not count against the kept snapshots,
   * so a restore never pushes an older version out; all those taken since the last save's are kept, and of the
   * older ones the newest.
   */
  beforeRestore?: true;
}

/** A text of a snapshot: a chapter or entity identifier with its document (a chapter may lack one). */
export interface SnapshotText {
  id: string;
  content?: RichTextDocument;
}

/** What a snapshot holds once decoded; both lists sorted by identifier. */
export interface SnapshotPayload {
  chapters: SnapshotText[];
  entities: SnapshotText[];
}
