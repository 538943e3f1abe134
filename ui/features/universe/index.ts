export type {
  Contributor,
  ContributorRole,
  CoverDesign,
  PublishSettings,
  RightsLicense,
  UniverseMetadata,
  WorldMapImage,
} from "./bookRecords";
export { chaptersInReadingOrder } from "./chaptersInReadingOrder";
export type { Category, Chapter, CustomField, Entity, Relation, Tag, Universe, WritingStats } from "./model";
export { DEFAULT_CATEGORIES } from "./newRecords";
export { readUniverse } from "./read/readUniverse";
export {
  createUniverseStore,
  universeStore,
  useUniverseStore,
  type UniverseActions,
  type UniverseDocument,
  type UniverseState,
  type UniverseStore,
} from "./store";
export type { Patch } from "./withPatch";
export { withWritingProgress } from "./withWritingProgress";
