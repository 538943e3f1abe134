import { shownChapterTitle } from "../backlinks/chapterTimeline";
import { entityMentionTotals, type EntityMentionTotals } from "../backlinks/entityMentionTotals";
import { chapterWordCounts } from "../rich-text/totalWords";
import { chaptersInReadingOrder } from "../universe/chaptersInReadingOrder";
import type { Universe } from "../universe/model";

export interface ChapterStats {
  id: string;
  /** The chapter's title, or "(sem título)" when it has none. */
  title: string;
  words: number;
}

/** What the overview's insights read of a universe. */
export interface WorldStats extends EntityMentionTotals {
  /** In reading order. */
  chapters: ChapterStats[];
  /** The words of all chapters. */
  totalWords: number;
}

/** The universe's chapter word counts and where each entity is mentioned, from one mention index. */
export function buildWorldStats(universe: Universe): WorldStats {
  // Counted once per chapter text and kept while the text and the names it mentions stay the same.
  const counts = chapterWordCounts(universe);
  const words = new Map(universe.chapters.map((chapter, index) => [chapter, counts[index]]));
  const chapters = chaptersInReadingOrder(universe.chapters).map((chapter) => ({
    id: chapter.id,
    title: shownChapterTitle(chapter),
    words: words.get(chapter) ?? 0,
  }));
  const totalWords = chapters.reduce((sum, chapter) => sum + chapter.words, 0);
  return { chapters, ...entityMentionTotals(universe), totalWords };
}
