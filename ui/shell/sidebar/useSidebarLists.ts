import { useRef } from "react";
import { useUniverseStore, type Category, type Chapter, type Entity, type Tag, readUniverse } from "../../features/universe";

/** The records the sidebar lists. */
export interface SidebarLists {
  chapters: readonly Chapter[];
  categories: readonly Category[];
  entities: readonly Entity[];
  tags: readonly Tag[];
}

// The sidebar shows ids, titles, names, categories, order and tags; a keystroke in a text replaces its
// record without changing any of these.
const sameChapterRow = (a: Chapter, b: Chapter) =>
  a === b || (a.id === b.id && a.title === b.title && a.order === b.order && a.tags === b.tags);
const sameEntityRow = (a: Entity, b: Entity) =>
  a === b || (a.id === b.id && a.name === b.name && a.categoryId === b.categoryId && a.tags === b.tags);

function sameRows<Row>(a: readonly Row[], b: readonly Row[], same: (a: Row, b: Row) => boolean): boolean {
  return a === b || (a.length === b.length && a.every((row, index) => same(row, b[index])));
}

/**
 * The open universe's lists as the sidebar shows them, or null without one. A list keeps its identity while
 * what the sidebar shows of it stays the same, so that typing in a chapter or a description does not redraw
 * the sidebar; the records it holds may then be older versions whose texts the sidebar never reads.
 */
export function useSidebarLists(): SidebarLists | null {
  const shown = useRef<SidebarLists | null>(null);
  return useUniverseStore((state) => {
    const universe = readUniverse(state.universe);
    const previous = shown.current;
    if (universe === null) return (shown.current = null);
    const next: SidebarLists = {
      chapters:
        previous && sameRows(previous.chapters, universe.chapters, sameChapterRow) ? previous.chapters : universe.chapters,
      categories: universe.categories,
      entities: previous && sameRows(previous.entities, universe.entities, sameEntityRow) ? previous.entities : universe.entities,
      tags: universe.tags,
    };
    const unchanged =
      previous !== null &&
      next.chapters === previous.chapters &&
      next.categories === previous.categories &&
      next.entities === previous.entities &&
      next.tags === previous.tags;
    return unchanged ? previous : (shown.current = next);
  });
}
