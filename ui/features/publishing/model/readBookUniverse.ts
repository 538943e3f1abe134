import { EMPTY_DOC } from "../../rich-text/emptyDoc";
import type { Category, Chapter, CustomField, Entity, Universe } from "../../universe/model";
import { readMetadata, readWorldMap } from "../../universe/read/readMetadata";
import { readRichText as readDocument } from "../../universe/read/readRichText";
import { isRecord, listOf, textOrEmpty, textOrNone, texts, type Stored } from "../../universe/read/storedValues";

// The book writers read a universe that a document file gave them, which may be hand-edited or written by
// another program. As the settings reader does, a value of the wrong type reads as absent (an empty text, an
// empty list), so a number for the author or null for the aliases leaves its line out instead of failing
// the export; only a custom field's label and value read a number as its text. Well-typed records are read
// unchanged.

// A field typed as a number (another program's file, a hand edit) prints as the number it holds.
const fieldText = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? String(value) : textOrEmpty(value));

function readCustomField(value: unknown): CustomField | undefined {
  if (!isRecord(value)) return undefined;
  return { label: fieldText(value.label), value: fieldText(value.value), private: value.private === true };
}

function readEntity(entity: Entity): Entity {
  const stored = entity as unknown as Stored;
  return {
    ...entity,
    categoryId: textOrEmpty(stored.categoryId),
    name: textOrEmpty(stored.name),
    aliases: texts(stored.aliases),
    summary: textOrEmpty(stored.summary),
    customFields: listOf(stored.customFields, readCustomField),
    content: readDocument(stored.content),
  };
}

function readChapter(chapter: Chapter): Chapter {
  const stored = chapter as unknown as Stored;
  return { ...chapter, title: textOrEmpty(stored.title), content: readDocument(stored.content) ?? EMPTY_DOC };
}

function readCategory(category: Category): Category {
  return { ...category, name: textOrEmpty((category as unknown as Stored).name) };
}

function records<Record>(value: unknown): Record[] {
  return (Array.isArray(value) ? value.filter(isRecord) : []) as Record[];
}

/** The universe with every record a book reads in the shape the writers expect. */
export function readBookUniverse(universe: Universe): Universe {
  const stored = universe as unknown as Stored;
  return {
    ...universe,
    name: textOrEmpty(stored.name),
    description: textOrNone(stored.description),
    metadata: readMetadata(stored.metadata),
    entities: records<Entity>(stored.entities).map(readEntity),
    chapters: records<Chapter>(stored.chapters).map(readChapter),
    categories: records<Category>(stored.categories).map(readCategory),
    worldMap: readWorldMap(stored.worldMap),
  };
}
