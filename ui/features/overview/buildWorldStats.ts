import { buildMentionIndex } from "../backlinks/buildMentionIndex";
import { countWords } from "../rich-text/countWords";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import { chaptersInReadingOrder } from "../universe/chaptersInReadingOrder";
import type { Universe } from "../universe/model";

// Fixed in both languages.
const UNTITLED = "(sem título)";

export interface ChapterStats {
  id: string;
  /** The chapter's title, or "(sem título)" when it has none. */
  title: string;
  words: number;
}

/** What the overview's insights and the connection graph read of a universe. */
export interface WorldStats {
  /** In reading order. */
  chapters: ChapterStats[];
  /** For every entity: the chapters that mention it. */
  chapterMentionsByEntity: Map<string, ReadonlySet<string>>;
  /** For every entity: the top-level blocks, of chapters and descriptions, that mention it. */
  mentionCountByEntity: Map<string, number>;
  /** The words of all chapters. */
  totalWords: number;
}

/** The universe's chapter word counts and where each entity is mentioned, from one mention index. */
export function buildWorldStats(universe: Universe): WorldStats {
  const resolveName = entityNameResolver(universe);
  const chapters = chaptersInReadingOrder(universe.chapters).map((chapter) => ({
    id: chapter.id,
    title: chapter.title === "" ? UNTITLED : chapter.title,
    words: countWords(chapter.content, resolveName),
  }));
  const index = buildMentionIndex(universe);
  const chapterMentionsByEntity = new Map<string, ReadonlySet<string>>();
  const mentionCountByEntity = new Map<string, number>();
  for (const entity of universe.entities) {
    const backlinks = index.get(entity.id) ?? [];
    const chapterIds = backlinks.filter((backlink) => backlink.sourceType === "chapter").map((backlink) => backlink.sourceId);
    chapterMentionsByEntity.set(entity.id, new Set(chapterIds));
    mentionCountByEntity.set(entity.id, backlinks.length);
  }
  const totalWords = chapters.reduce((sum, chapter) => sum + chapter.words, 0);
  return { chapters, chapterMentionsByEntity, mentionCountByEntity, totalWords };
}
