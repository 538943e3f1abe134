import { EMPTY_DOC } from "../../rich-text/emptyDoc";
import type { RichTextDocument } from "../../rich-text/RichTextDocument";
import type { Contributor, UniverseMetadata, WorldMapImage } from "../../universe/bookRecords";
import type { Category, Chapter, CustomField, Entity, Universe } from "../../universe/model";

// The book writers read a universe that a document file gave them, which may be hand-edited or written by
// another program. As the settings reader does, a value of the wrong type reads as absent (an empty text, an
// empty list), so a number for the author or null for the aliases leaves its line out instead of failing
// the export; only a custom field's label and value read a number as its text. Well-typed records are read
// unchanged.

type Stored = Record<string, unknown>;

function isRecord(value: unknown): value is Stored {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const textOrNone = (value: unknown) => (typeof value === "string" ? value : undefined);
const textOrEmpty = (value: unknown) => textOrNone(value) ?? "";

function listOf<Item>(value: unknown, readItem: (item: unknown) => Item | undefined): Item[] {
  if (!Array.isArray(value)) return [];
  return value.map(readItem).filter((item): item is Item => item !== undefined);
}

const texts = (value: unknown) => listOf(value, textOrNone);

function readDocument(value: unknown): RichTextDocument | undefined {
  return isRecord(value) && (value.content === undefined || Array.isArray(value.content))
    ? (value as unknown as RichTextDocument)
    : undefined;
}

function readContributor(value: unknown): Contributor | undefined {
  if (!isRecord(value) || typeof value.name !== "string") return undefined;
  return { name: value.name, role: (textOrNone(value.role) ?? "author") as Contributor["role"] };
}

function readMetadata(value: unknown): UniverseMetadata | undefined {
  if (!isRecord(value)) return undefined;
  const { seriesIndex, rights } = value;
  return {
    subtitle: textOrNone(value.subtitle),
    author: textOrNone(value.author),
    contributors: listOf(value.contributors, readContributor),
    language: textOrNone(value.language),
    publishedAt: textOrNone(value.publishedAt),
    series: textOrNone(value.series),
    seriesIndex: typeof seriesIndex === "number" && Number.isFinite(seriesIndex) ? seriesIndex : undefined,
    identifier: textOrNone(value.identifier),
    isbn: textOrNone(value.isbn),
    keywords: texts(value.keywords),
    publisher: textOrNone(value.publisher),
    rights: textOrNone(rights) as UniverseMetadata["rights"],
  };
}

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

function readWorldMap(value: unknown): WorldMapImage | undefined {
  return isRecord(value) && typeof value.dataUrl === "string" ? { dataUrl: value.dataUrl } : undefined;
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
