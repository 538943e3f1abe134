import { chaptersInReadingOrder } from "../../universe/chaptersInReadingOrder";
import type { Chapter, Universe } from "../../universe/model";
import type { PublishSettings } from "./PublishSettings";

type ChapterSettings = Pick<PublishSettings, "chapterOrder" | "excludedChapterIds">;

/**
 * All chapters in book order: those listed in `chapterOrder` by their place there, then the others in `order`
 * sequence (chapters created after the order was stored come last). Ids matching no chapter are ignored.
 */
export function orderedChapters(universe: Pick<Universe, "chapters">, settings: ChapterSettings): Chapter[] {
  const listed = new Map<string, number>();
  settings.chapterOrder.forEach((id, index) => {
    if (!listed.has(id)) listed.set(id, index);
  });
  const fallback = chaptersInReadingOrder(universe.chapters);
  const unlisted = Number.MAX_SAFE_INTEGER;
  // toSorted is stable, so unlisted chapters keep their fallback positions.
  return fallback.toSorted((first, second) => (listed.get(first.id) ?? unlisted) - (listed.get(second.id) ?? unlisted));
}

export function isChapterReviewed(chapter: Pick<Chapter, "reviewed">): boolean {
  return chapter.reviewed === true;
}

/** For the reviewed-only export: the ids of every chapter not reviewed, or none when no chapter is reviewed. */
export function reviewedOnlyExclusions(universe: Pick<Universe, "chapters">): string[] | undefined {
  if (!universe.chapters.some(isChapterReviewed)) return undefined;
  return universe.chapters.filter((chapter) => !isChapterReviewed(chapter)).map((chapter) => chapter.id);
}

export function isChapterIncluded(settings: Pick<PublishSettings, "excludedChapterIds">, chapterId: string): boolean {
  return !settings.excludedChapterIds.includes(chapterId);
}

/** The chapters of the book, in book order. */
export function listIncludedChapters(universe: Pick<Universe, "chapters">, settings: ChapterSettings): Chapter[] {
  const excluded = new Set(settings.excludedChapterIds);
  return orderedChapters(universe, settings).filter((chapter) => !excluded.has(chapter.id));
}

/**
 * The ids of all chapters in book order after moving one chapter a step up (−1) or down (+1); unchanged when
 * the chapter is not found or would leave the list. Holds every current chapter once, so stale ids drop out.
 */
export function moveChapter(
  universe: Pick<Universe, "chapters">,
  settings: ChapterSettings,
  chapterId: string,
  step: -1 | 1,
): string[] {
  const ids = orderedChapters(universe, settings).map((chapter) => chapter.id);
  const position = ids.indexOf(chapterId);
  const target = position + step;
  if (position < 0 || target < 0 || target >= ids.length) return ids;
  [ids[position], ids[target]] = [ids[target], ids[position]];
  return ids;
}
