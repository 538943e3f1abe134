import type { Category, CustomField, Entity } from "../../../universe/model";
import type { PublishSettings } from "../../model/PublishSettings";
import type { BookBlock } from "./BookBlock";
import { bookBlocks, type MentionedEntities } from "./bookBlocks";
import { blocksHoldWords, blocksText } from "./blockText";

/** An entry's texts as the book prints them, in its glossary and in the notes of its mentions. */
export interface BookEntry {
  entity: Entity;
  /** The category's name and the non-blank aliases (joined by commas), joined by a middle dot; empty when neither. */
  meta: string;
  /** The trimmed summary; none when it is blank. */
  summary?: string;
  /** The custom fields the entry shows: a value that is not blank, and not private while those are hidden. */
  fields: readonly CustomField[];
  /** The description's blocks. */
  readonly description: readonly BookBlock[];
  /** Whether the description holds any words. */
  readonly described: boolean;
  /** The text of its notes, on one line: the description (hybrid notes, when it has words), else the summary. */
  readonly note: string;
}

/** What an entry is read with beside itself. */
export interface EntryReading {
  settings: Pick<PublishSettings, "mentions" | "glossary">;
  categoriesById: ReadonlyMap<string, Category>;
  entities: MentionedEntities;
}

function metaLine(entity: Entity, categoriesById: ReadonlyMap<string, Category>): string {
  const category = categoriesById.get(entity.categoryId)?.name ?? "";
  const aliases = entity.aliases.filter((alias) => alias.trim() !== "").join(", ");
  return [category, aliases].filter((part) => part !== "").join(" · ");
}

export function bookEntry(entity: Entity, { settings, categoriesById, entities }: EntryReading): BookEntry {
  const hidePrivate = settings.glossary.hidePrivateFields;
  const summary = entity.summary.trim();
  // The description is made only for the books that print it or its notes.
  let description: BookBlock[] | undefined;
  let note: string | undefined;
  const entry: BookEntry = {
    entity,
    meta: metaLine(entity, categoriesById),
    summary: summary === "" ? undefined : summary,
    fields: entity.customFields.filter((field) => field.value.trim() !== "" && !(field.private === true && hidePrivate)),
    get description() {
      description ??= bookBlocks(entity.content, entities);
      return description;
    },
    get described() {
      return blocksHoldWords(entry.description);
    },
    get note() {
      note ??= (settings.mentions === "hybrid" && entry.described ? blocksText(entry.description) : entity.summary)
        .replace(/\s+/g, " ")
        .trim();
      return note;
    },
  };
  return entry;
}
