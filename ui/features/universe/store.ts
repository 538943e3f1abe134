import { useStore } from "zustand";
import { createStore } from "zustand/vanilla";
import { newId } from "../rich-text/newId";
import { nowIso } from "../rich-text/nowIso";
import { totalWords } from "../rich-text/totalWords";
import type { Share } from "../snapshots/SharedExcerpt";
import { withSharedExcerpt } from "../snapshots/withSharedExcerpt";
import { withVersionSnapshot, type PreparedVersionSnapshot, type SnapshotOccasion } from "../snapshots/withVersionSnapshot";
import type { CoverDesign, PublishSettings, UniverseMetadata, WorldMapImage } from "./bookRecords";
import type { Category, Chapter, Entity, Tag, Universe } from "./model";
import { frozenInDevelopment } from "./frozenInDevelopment";
import { withNoticesAfterFrame } from "./noticesAfterFrame";
import { buildCategory, buildChapter, buildEntity, buildTag, buildUniverse } from "./newRecords";
import { hasId, mapRecords, removeRecords, replaceRecord } from "./recordList";
import { touchUpdatedAt } from "./touchUpdatedAt";
import { withPatch, type Patch } from "./withPatch";
import { readUniverse } from "./read/readUniverse";
import { isRecord } from "./read/storedValues";
import { withWritingProgress } from "./withWritingProgress";

/** The open document. */
export interface UniverseDocument {
  universe: Universe | null;
  /** The file the universe was opened from or last saved to; null for a universe never saved. */
  filePath: string | null;
  /** The universe has changes that are not in its file. */
  isDirty: boolean;
  /**
   * Advances whenever the open document is replaced or closed. A save captures it when its write begins and
   * hands it to `markSaved`, so a file path never lands on a universe other than the one written.
   */
  documentGeneration: number;
}

/**
 * The only way the open universe changes. Editing actions need an open universe (without one they change
 * nothing), stamp `updatedAt` and mark the document unsaved. An action whose outcome is the unchanged state
 * keeps the same state value and calls no listener.
 */
export interface UniverseActions {
  /** Opens a universe read from `path` as it is, saved. */
  setUniverse(universe: Universe, path: string): void;
  /** Opens a recovered copy, stamped and unsaved, keeping the current path. */
  restoreUniverse(universe: Universe): void;
  /** Opens a new universe with the default categories, unsaved and without a path. */
  newUniverse(name: string): void;
  closeUniverse(): void;
  /**
   * Records a finished write of `written` to `path`, for the save that began at `generation`. Does nothing when
   * the document has been replaced since; leaves the document unsaved when the universe changed during the write.
   */
  markSaved(path: string, written: Universe, generation: number): void;
  /** Sets the name and the description; no description removes it. */
  renameUniverse(name: string, description?: string): void;
  setCover(cover: CoverDesign): void;
  setPublishSettings(settings: PublishSettings): void;
  /** Replaces the world map; no picture removes it. */
  setWorldMap(worldMap?: WorldMapImage | null): void;
  /** Writes the patch's keys over the metadata (an empty record when there is none). */
  updateUniverseMetadata(patch: Patch<UniverseMetadata>): void;
  /** Appends a category and returns it (also when no universe is open; it is then not stored). */
  addCategory(name: string, color: string, icon?: string, fieldLabels?: readonly string[]): Category;
  updateCategory(categoryId: string, patch: Patch<Omit<Category, "id">>): void;
  /** Removes the category and every entity in it. */
  deleteCategory(categoryId: string): void;
  /** Appends an entity with its category's template fields and returns it (also when not stored). */
  addEntity(categoryId: string, name: string): Entity;
  /** Writes the patch over the entity and stamps the entity's own `updatedAt`. */
  updateEntity(entityId: string, patch: Patch<Omit<Entity, "id">>): void;
  deleteEntity(entityId: string): void;
  /** Appends an entity record taken out earlier, as it was; nothing when one with its id exists. */
  putBackEntity(entity: Entity): void;
  /** Appends a chapter that sorts after every existing one and returns it (also when not stored). */
  addChapter(title: string): Chapter;
  /** Writes the patch over the chapter and stamps the chapter's own `updatedAt`. */
  updateChapter(chapterId: string, patch: Patch<Omit<Chapter, "id" | "order">>): void;
  deleteChapter(chapterId: string): void;
  /** The first tag whose name matches ignoring letter case (nothing changes), else a new tag appended. */
  ensureTag(name: string): Tag;
  renameTag(tagId: string, name: string): void;
  /** Removes the tag and its identifier from every entity and chapter. */
  deleteTag(tagId: string): void;
  /** Books the change of the chapter word total to today; not stamped. */
  recordWritingProgress(): void;
  /** Sets the monthly goal; no goal (null or undefined) removes it, 0 is stored as 0. */
  setMonthlyGoal(goal: number | null | undefined): void;
  /** Adds a snapshot of the texts when they changed since the last one; not stamped. */
  recordVersionSnapshot(prepared?: PreparedVersionSnapshot, occasion?: SnapshotOccasion): void;
  /** Counts a share in the ledger; a blank text changes nothing. */
  recordShare(share: Share): void;
}

export type UniverseState = UniverseDocument & UniverseActions;

// Entities and chapters carry an `updatedAt` of their own, stamped before the universe's.
const patchedAndStamped =
  <Stamped extends { updatedAt: string }>(patch: NoInfer<Patch<Stamped>>) =>
  (record: Stamped): Stamped =>
    withPatch(record, { ...patch, updatedAt: nowIso() });

export type UniverseStore = ReturnType<typeof createUniverseStore>;

export function createUniverseStore() {
  const store = createStore<UniverseState>()((set, get) => {
    // zustand notifies on every set, so a change that alters nothing is not set at all.
    const commit = (next: Partial<UniverseDocument>) => {
      const state = get();
      const keys = Object.keys(next) as (keyof UniverseDocument)[];
      if (!keys.some((key) => !Object.is(state[key], next[key]))) return;
      if (next.universe) frozenInDevelopment(next.universe);
      set(next);
    };

    const replaceDocument = (universe: Universe | null, filePath: string | null, isDirty: boolean) =>
      commit({ universe, filePath, isDirty, documentGeneration: get().documentGeneration + 1 });

    const edit = (change: (universe: Universe) => Universe) => {
      const universe = get().universe;
      if (universe !== null) commit({ universe: touchUpdatedAt(change(universe)), isDirty: true });
    };

    const editList = <Key extends "categories" | "entities" | "chapters" | "tags">(
      key: Key,
      change: (list: Universe[Key]) => Universe[Key],
    ) => edit((universe) => ({ ...universe, [key]: change(universe[key]) }));

    // Bookkeeping that may find nothing to record: the same universe means no change at all.
    const bookkeep = (change: (universe: Universe) => Universe, stamp: boolean) => {
      const universe = get().universe;
      if (universe === null) return;
      const next = change(universe);
      if (next !== universe) commit({ universe: stamp ? touchUpdatedAt(next) : next, isDirty: true });
    };

    return {
      universe: null,
      filePath: null,
      isDirty: false,
      documentGeneration: 0,

      setUniverse: (universe, path) => replaceDocument(universe, path, false),
      restoreUniverse: (universe) => replaceDocument(touchUpdatedAt(universe), get().filePath, true),
      newUniverse: (name) => replaceDocument(buildUniverse(name), null, true),
      closeUniverse: () => {
        const { universe, filePath, isDirty } = get();
        if (universe !== null || filePath !== null || isDirty) replaceDocument(null, null, false);
      },
      markSaved: (path, written, generation) => {
        const state = get();
        if (generation !== state.documentGeneration) return;
        commit({ filePath: path, ...(state.universe === written && { isDirty: false }) });
      },

      renameUniverse: (name, description) => edit((universe) => withPatch(universe, { name, description })),
      setCover: (cover) => edit((universe) => ({ ...universe, cover })),
      setPublishSettings: (publish) => edit((universe) => ({ ...universe, publish })),
      setWorldMap: (worldMap) => edit((universe) => withPatch(universe, { worldMap: worldMap ?? undefined })),
      updateUniverseMetadata: (patch) =>
        edit((universe) => ({ ...universe, metadata: withPatch(isRecord(universe.metadata) ? universe.metadata : {}, patch) })),

      addCategory: (name, color, icon, fieldLabels = []) => {
        const category = buildCategory(name, color, icon, fieldLabels);
        editList("categories", (categories) => [...categories, category]);
        return category;
      },
      updateCategory: (categoryId, patch) =>
        editList("categories", (categories) => replaceRecord(categories, categoryId, (category) => withPatch(category, patch))),
      deleteCategory: (categoryId) =>
        edit((universe) => ({
          ...universe,
          categories: removeRecords(universe.categories, hasId(categoryId)),
          entities: removeRecords(universe.entities, (entity) => (entity as Entity | null)?.categoryId === categoryId),
        })),

      addEntity: (categoryId, name) => {
        const entity = buildEntity(readUniverse(get().universe)?.categories ?? [], categoryId, name);
        editList("entities", (entities) => [...entities, entity]);
        return entity;
      },
      updateEntity: (entityId, patch) =>
        editList("entities", (entities) => replaceRecord(entities, entityId, patchedAndStamped(patch))),
      deleteEntity: (entityId) => editList("entities", (entities) => removeRecords(entities, hasId(entityId))),
      putBackEntity: (entity) => {
        if (readUniverse(get().universe)?.entities.some(hasId(entity.id))) return;
        editList("entities", (entities) => [...entities, entity]);
      },

      addChapter: (title) => {
        const chapter = buildChapter(readUniverse(get().universe)?.chapters ?? [], title);
        editList("chapters", (chapters) => [...chapters, chapter]);
        return chapter;
      },
      updateChapter: (chapterId, patch) =>
        editList("chapters", (chapters) => replaceRecord(chapters, chapterId, patchedAndStamped(patch))),
      deleteChapter: (chapterId) => editList("chapters", (chapters) => removeRecords(chapters, hasId(chapterId))),

      ensureTag: (name) => {
        const wanted = name.toLowerCase();
        const existing = readUniverse(get().universe)?.tags.find((tag) => tag.name.toLowerCase() === wanted);
        if (existing !== undefined) return existing;
        const tag = buildTag(name);
        editList("tags", (tags) => [...tags, tag]);
        return tag;
      },
      renameTag: (tagId, name) => editList("tags", (tags) => replaceRecord(tags, tagId, (tag) => ({ ...tag, name }))),
      deleteTag: (tagId) => {
        // A stored record whose tags are no list holds no tag to take off.
        const untag = <Tagged extends { tags: string[] }>(record: Tagged): Tagged =>
          Array.isArray(record?.tags) && record.tags.includes(tagId)
            ? { ...record, tags: record.tags.filter((id) => id !== tagId) }
            : record;
        edit((universe) => ({
          ...universe,
          tags: removeRecords(universe.tags, hasId(tagId)),
          entities: mapRecords(universe.entities, untag),
          chapters: mapRecords(universe.chapters, untag),
        }));
      },

      recordWritingProgress: () => bookkeep(withWritingProgress, false),
      setMonthlyGoal: (goal) =>
        edit((universe) => {
          const stored = universe.writingStats;
          const stats = isRecord(stored) ? stored : { dailyWords: {}, lastKnownTotal: totalWords(readUniverse(universe)) };
          return { ...universe, writingStats: withPatch(stats, { monthlyGoal: goal ?? undefined }) };
        }),
      recordVersionSnapshot: (prepared, occasion) =>
        bookkeep((universe) => withVersionSnapshot(universe, prepared, occasion), false),
      recordShare: (share) => bookkeep((universe) => withSharedExcerpt(universe, { ...share, id: newId(), now: nowIso() }), true),
    };
  });
  return withNoticesAfterFrame(store);
}

/** The store of the open universe. */
export const universeStore = createUniverseStore();

/** Subscribes a view to the part of the store it shows. */
export function useUniverseStore<Selected>(selector: (state: UniverseState) => Selected): Selected {
  return useStore(universeStore, selector);
}
