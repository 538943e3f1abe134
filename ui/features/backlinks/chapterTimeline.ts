import { chaptersInReadingOrder } from "../universe/chaptersInReadingOrder";
import type { Chapter } from "../universe/model";
import type { Backlink } from "./Backlink";

/** One chapter of an entity's timeline. */
export interface TimelineRow {
  chapterId: string;
  /** The chapter's title, or "(sem título)" in both languages when it is empty. */
  title: string;
  /** Whether the entity is mentioned in the chapter. */
  mentioned: boolean;
}

const UNTITLED = "(sem título)";

/** A chapter's title as lists show it: "(sem título)" in both languages when it is empty. */
export function shownChapterTitle(chapter: Chapter): string {
  return chapter.title === "" ? UNTITLED : chapter.title;
}

/** Every chapter in reading order, marked where the backlinks say the entity is mentioned. */
export function chapterTimeline(chapters: readonly Chapter[], backlinks: readonly Backlink[]): TimelineRow[] {
  const mentionedIn = new Set(
    backlinks.filter((backlink) => backlink.sourceType === "chapter").map((backlink) => backlink.sourceId),
  );
  return chaptersInReadingOrder(chapters).map((chapter) => ({
    chapterId: chapter.id,
    title: shownChapterTitle(chapter),
    mentioned: mentionedIn.has(chapter.id),
  }));
}
