import type { SharedExcerptKind } from "../snapshots/SharedExcerpt";

/** What a share card shows. */
export interface ShareCardContent {
  /** `quote`: a chapter passage; `entity`: an entity card; `milestone`: an overview milestone. */
  kind: SharedExcerptKind;
  /** The small upper-case line above the body: an entity card's category name. */
  eyebrow?: string;
  body: string;
  /** The line under the divider; absent or empty draws none. */
  attribution?: string;
  /** CSS colour of the entity's category. */
  categoryColor?: string;
  /** The entity of an entity card. */
  sourceId?: string;
}
