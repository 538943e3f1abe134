import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { SharedExcerpt } from "../snapshots/SharedExcerpt";
import type { VersionSnapshot } from "../snapshots/VersionSnapshot";
import type { CoverDesign, PublishSettings, UniverseMetadata, WorldMapImage } from "./bookRecords";

// Records are values: actions build new records for what they change and share the rest. Keys keep their
// order (new keys go last), and an optional key is either present with a value or missing, never undefined.
// Identifiers come from `newId`, timestamps from `nowIso`.

/** One universe: the value under the document file's key `universe`. */
export interface Universe {
  id: string;
  /** Also the book title. */
  name: string;
  categories: Category[];
  entities: Entity[];
  /** In creation order; reading order is by `order`. */
  chapters: Chapter[];
  tags: Tag[];
  createdAt: string;
  /** Time of the last editing action. */
  updatedAt: string;
  /** The synopsis. */
  description?: string;
  writingStats?: WritingStats;
  /** At most 20, oldest first. */
  versionSnapshots?: VersionSnapshot[];
  /** At most 200. */
  sharedExcerpts?: SharedExcerpt[];
  metadata?: UniverseMetadata;
  publish?: PublishSettings;
  cover?: CoverDesign;
  worldMap?: WorldMapImage;
}

export interface Category {
  id: string;
  name: string;
  /** A CSS colour. */
  color: string;
  icon?: string;
  /** Labels of the custom fields a new entity of this category starts with. */
  fieldTemplate?: string[];
  createdAt: string;
}

/** One entry of the world: a character, a place, an object, ... */
export interface Entity {
  id: string;
  categoryId: string;
  name: string;
  aliases: string[];
  summary: string;
  /** Tag identifiers. */
  tags: string[];
  customFields: CustomField[];
  /** Relations this entity declares; the other side keeps its own. */
  relations: Relation[];
  createdAt: string;
  updatedAt: string;
  /** The description; missing until first written. */
  content?: RichTextDocument;
}

export interface CustomField {
  label: string;
  value: string;
  /** True keeps the field out of the exported glossary. */
  private?: boolean;
}

export interface Relation {
  id: string;
  /** May name an entity that no longer exists. */
  targetEntityId: string;
  label: string;
}

export interface Chapter {
  id: string;
  /** May be empty. */
  title: string;
  /** Place in reading order, given at creation and never changed; values may have gaps. */
  order: number;
  content: RichTextDocument;
  /** Tag identifiers. */
  tags: string[];
  createdAt: string;
  updatedAt: string;
  reviewed?: boolean;
}

export interface Tag {
  id: string;
  name: string;
}

export interface WritingStats {
  /** Net words written per local day ("2025-03-11"); may be zero or negative. */
  dailyWords: Record<string, number>;
  /** The chapter word total at the last progress record. */
  lastKnownTotal: number;
  monthlyGoal?: number;
}
