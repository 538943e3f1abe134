import type { Entity } from "../../../universe/model";
import type { MentionMode } from "../../model/PublishSettings";
import type { BookBlock } from "./BookBlock";
import { bookBlocks, type MentionedEntities } from "./bookBlocks";
import { blocksText } from "./blockText";

/** An entry's texts as the book prints them, in its glossary and in the notes of its mentions. */
export interface BookEntry {
  entity: Entity;
  /** The description's blocks. */
  description: readonly BookBlock[];
  /** Whether the description holds any words. */
  described: boolean;
  /** The text of its notes, on one line: the description (hybrid notes, when it has words), else the summary. */
  note: string;
}

export function bookEntry(entity: Entity, mentions: MentionMode, entities: MentionedEntities): BookEntry {
  const description = bookBlocks(entity.content, entities);
  const descriptionText = blocksText(description);
  const noteText = mentions === "hybrid" && descriptionText !== "" ? descriptionText : (entity.summary ?? "");
  return { entity, description, described: descriptionText !== "", note: noteText.replace(/\s+/g, " ").trim() };
}
