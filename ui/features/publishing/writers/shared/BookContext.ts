import { currentDictionary } from "../../../../i18n";
import type { Entity, Universe } from "../../../universe/model";
import type { PublishSettings } from "../../model/PublishSettings";
import { readBookUniverse } from "../../model/readBookUniverse";
import { buildTemplateVariables } from "../../model/templateVariables";
import { bookChapter, type BookChapter } from "../book/BookChapter";
import { bookEntry, type BookEntry } from "../book/BookEntry";
import { bookMatter, type BookMatter, type MatterSources } from "../book/BookMatter";
import type { MentionedEntities } from "../book/bookBlocks";
import { chapterTitleOr } from "../../model/chapterTitle";
import { listIncludedChapters } from "../../model/chapterSelection";
import { glossaryEntities } from "../../model/glossaryEntities";
import { cleanBookUniverse } from "./cleanBookUniverse";
import { withCleanTexts } from "./cleanText";

/**
 * What every book writer reads during one export, made once per export and never kept: the book's records,
 * its settings and the moment of the export (`MatterSources`), and the book as it prints them.
 */
export interface BookContext extends MatterSources {
  /** The included chapters in book order as the book prints them, built on first use. */
  readonly chapters: readonly BookChapter[];
  /** An entry's texts as the book prints them, built on first use. */
  entry(entity: Entity): BookEntry;
  /** The texts of the front and back matter, made on first use. */
  readonly matter: BookMatter;
  /** The glossary's entries in their order (`glossaryEntities`), built on first use. */
  readonly glossary: readonly BookEntry[];
}

function byId<Record extends { id: string }>(records: readonly Record[]): Map<string, Record> {
  const found = new Map<string, Record>();
  // The first record with an id wins, as a search through the list would find it.
  for (const record of records) if (!found.has(record.id)) found.set(record.id, record);
  return found;
}

// An entry without a name goes into the book by the untitled text: its mentions, note and glossary heading
// would otherwise be empty (an empty note link cannot be tapped).
function withEntryNames(universe: Universe, untitled: string): Universe {
  if (universe.entities.every((entity) => entity.name.trim() !== "")) return universe;
  const entities = universe.entities.map((entity) => (entity.name.trim() === "" ? { ...entity, name: untitled } : entity));
  return { ...universe, entities };
}

/**
 * The context of one export; the universe is read as the writers expect it (`readBookUniverse`), with a
 * name for every entry, and its texts and the settings' texts follow the book's one text rule
 * (`cleanText`): every writer prints them as they are.
 */
export function bookContext(stored: Universe, storedSettings: PublishSettings, version: string, now: Date): BookContext {
  const texts = currentDictionary();
  const universe = withEntryNames(cleanBookUniverse(readBookUniverse(stored)), texts.common.untitled);
  const settings = withCleanTexts(storedSettings);
  const entitiesById = byId(universe.entities);
  const mentioned: MentionedEntities = { entitiesById, removedEntity: texts.common.removedEntity };
  // A glossary-only book reads no chapter, and only the entries it prints or notes.
  let chapters: BookChapter[] | undefined;
  let glossary: BookEntry[] | undefined;
  let matter: BookMatter | undefined;
  const entries = new Map<Entity, BookEntry>();
  const categoriesById = byId(universe.categories);
  const entry = (entity: Entity) => {
    let found = entries.get(entity);
    if (found === undefined) entries.set(entity, (found = bookEntry(entity, { settings, categoriesById, entities: mentioned })));
    return found;
  };
  const variables = buildTemplateVariables(universe, version, now);
  return {
    universe,
    settings,
    version,
    now,
    texts,
    variables,
    get chapters() {
      chapters ??= listIncludedChapters(universe, settings).map((chapter) =>
        bookChapter(chapter, chapterTitleOr(chapter.title, texts.common.untitled), mentioned),
      );
      return chapters;
    },
    entry,
    get matter() {
      matter ??= bookMatter({ universe, settings, version, now, texts, variables });
      return matter;
    },
    get glossary() {
      glossary ??= glossaryEntities(universe, settings).map(entry);
      return glossary;
    },
  };
}
