// biome-ignore lint/style/noRestrictedImports: the book records still live with publishing
import { readCoverDesign } from "../../publishing/cover/readCoverDesign";
import type { Universe } from "../model";
import { readCategory } from "./readCategory";
import { readChapter } from "./readChapter";
import { readEntity } from "./readEntity";
import { readSharedExcerpt, readVersionSnapshot } from "./readHistoryRecords";
import { readMetadata, readWorldMap } from "./readMetadata";
import { readTag } from "./readTag";
import { readWritingStats } from "./readWritingStats";
import { isRecord, listOf, readOnce, textOrEmpty, textOrNone, withReadValues, type Stored } from "./storedValues";

// The open universe as every view reads it. The store keeps the records as they were read from the file, so that
// a save writes back what it was not asked to change; views read them through here, where a value of the wrong
// type reads as absent or as its evident value. A record of a list without its own identifier cannot be chosen
// or changed, and is left out.

const identified =
  <Record>(read: (stored: Stored) => Record) =>
  (value: unknown): Record | undefined =>
    isRecord(value) && typeof value.id === "string" ? read(value) : undefined;

const readIdentifiedCategory = identified(readCategory);
const readIdentifiedEntity = identified(readEntity);
const readIdentifiedChapter = identified(readChapter);
const readIdentifiedTag = identified(readTag);

const optionalList = <Item>(value: unknown, readItem: (item: unknown) => Item | undefined) =>
  value === undefined ? undefined : listOf(value, readItem);

const readStoredUniverse = readOnce((stored) =>
  withReadValues<Universe>(stored, {
    name: textOrEmpty(stored.name),
    categories: listOf(stored.categories, readIdentifiedCategory),
    entities: listOf(stored.entities, readIdentifiedEntity),
    chapters: listOf(stored.chapters, readIdentifiedChapter),
    tags: listOf(stored.tags, readIdentifiedTag),
    createdAt: textOrEmpty(stored.createdAt),
    updatedAt: textOrEmpty(stored.updatedAt),
    description: textOrNone(stored.description),
    writingStats: readWritingStats(stored.writingStats),
    versionSnapshots: optionalList(stored.versionSnapshots, readVersionSnapshot),
    sharedExcerpts: optionalList(stored.sharedExcerpts, readSharedExcerpt),
    metadata: readMetadata(stored.metadata),
    publish: isRecord(stored.publish) ? (stored.publish as unknown as Universe["publish"]) : undefined,
    cover: readCoverDesign(stored.cover),
    worldMap: readWorldMap(stored.worldMap),
  }),
);

/** The universe as the views read it: the stored one itself when every value has its declared type. */
export function readUniverse(universe: Universe): Universe;
export function readUniverse(universe: Universe | null): Universe | null;
export function readUniverse(universe: Universe | null): Universe | null {
  return universe === null ? null : readStoredUniverse(universe as unknown as Stored);
}
