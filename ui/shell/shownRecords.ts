import type { Chapter, Entity, Tag, Universe } from "../features/universe";
import type { ShellViewState } from "./shellViewState";

/** What the main panel shows, derived at every redraw from the view state and the open universe. */
export interface ShownRecords {
  chapter: Chapter | undefined;
  entity: Entity | undefined;
  tag: Tag | undefined;
  /** Nothing else is chosen: the overview shows. */
  overviewOpen: boolean;
}

// An id that names no record of the open universe (deleted, or from a universe since closed) counts as none.
const withId = <Record extends { id: string }>(records: readonly Record[] | undefined, id: string | null) =>
  id === null ? undefined : records?.find((record) => record.id === id);

export function shownRecords(view: ShellViewState, universe: Universe | null): ShownRecords {
  const chapter = withId(universe?.chapters, view.selectedChapterId);
  const entity = withId(universe?.entities, view.selectedEntityId);
  const tag = withId(universe?.tags, view.selectedTagId);
  const pageOpen = view.searchOpen || view.statsOpen || view.mapOpen || view.settingsOpen || view.helpOpen || view.bookOpen;
  return { chapter, entity, tag, overviewOpen: !chapter && !entity && !tag && !pageOpen };
}

/** What the main panel shows, by id: the same while only the records' contents change, as they do at each key. */
export interface ShownIds {
  chapterId: string | undefined;
  entityId: string | undefined;
  tagId: string | undefined;
  overviewOpen: boolean;
}

export function shownIds(view: ShellViewState, universe: Universe | null): ShownIds {
  const { chapter, entity, tag, overviewOpen } = shownRecords(view, universe);
  return { chapterId: chapter?.id, entityId: entity?.id, tagId: tag?.id, overviewOpen };
}
