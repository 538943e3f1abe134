import { shownChapterTitle } from "../backlinks/chapterTimeline";
import { entityMentionTotals } from "../backlinks/entityMentionTotals";
import { chaptersInReadingOrder } from "../universe/chaptersInReadingOrder";
import type { Universe } from "../universe/model";
import type { ChapterGraph, ChapterLink } from "./ConnectionGraph";
import { graphNodes } from "./graphNodes";

/** Every entity linked to each chapter that mentions it, chapters in reading order. */
export function buildChapterGraph(universe: Universe): ChapterGraph {
  const totals = entityMentionTotals(universe);
  const links: ChapterLink[] = [];
  const linkCounts = new Map<string, number>();
  for (const entity of universe.entities) {
    for (const chapterId of totals.chapterMentionsByEntity.get(entity.id) ?? []) {
      links.push({ entityId: entity.id, chapterId });
      linkCounts.set(chapterId, (linkCounts.get(chapterId) ?? 0) + 1);
    }
  }
  const chapters = chaptersInReadingOrder(universe.chapters).map((chapter, order) => ({
    chapterId: chapter.id,
    title: shownChapterTitle(chapter),
    order,
    entityCount: linkCounts.get(chapter.id) ?? 0,
  }));
  return { entities: graphNodes(universe, totals), chapters, links };
}
