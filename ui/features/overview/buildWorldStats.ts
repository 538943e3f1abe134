import { shownChapterTitle } from "../backlinks/chapterTimeline";
import { entityMentionTotals, type EntityMentionTotals } from "../backlinks/entityMentionTotals";
import { countWords } from "../rich-text/countWords";
import { entityNameResolver } from "../rich-text/entityNameResolver";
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
  const resolveName = entityNameResolver(universe);
  const chapters = chaptersInReadingOrder(universe.chapters).map((chapter) => ({
    id: chapter.id,
    title: shownChapterTitle(chapter),
    words: countWords(chapter.content, resolveName),
  }));
  const totalWords = chapters.reduce((sum, chapter) => sum + chapter.words, 0);
  return { chapters, ...entityMentionTotals(universe), totalWords };
}
