import { shownName } from "../../frame/shownName";
import type { UiDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { buildWorldStats, type WorldStats } from "./buildWorldStats";
import { byChapterCount, chapterCount } from "./entityPresence";

const MOST_PRESENT_MIN_CHAPTERS = 3;
const NEVER_TOGETHER_MIN_CHAPTERS = 2;
const LONGEST_CHAPTER_MIN_WRITTEN = 3;
const LONGEST_CHAPTER_RATIO = 2.5;
const TOP_CATEGORY_MIN_ENTITIES = 3;

export interface OverviewMilestone {
  id: string;
  /** Shown on the page. */
  text: string;
  /** Put on the share card. */
  shareText: string;
}

/** The facts worth telling about the world, from the rules in their fixed order. */
export function buildMilestones(
  universe: Universe,
  t: UiDictionary,
  stats: WorldStats = buildWorldStats(universe),
): OverviewMilestone[] {
  const milestones: OverviewMilestone[] = [];
  const m = t.milestones;

  const present = byChapterCount(
    universe.entities.filter((entity) => chapterCount(stats, entity) > 0),
    stats,
  );
  const [most, second] = present;
  if (most && chapterCount(stats, most) >= MOST_PRESENT_MIN_CHAPTERS) {
    const category = universe.categories.find((candidate) => candidate.id === most.categoryId);
    const subject = category ? m.subjectPrefix(category.name.toLowerCase()) : m.theEntity;
    const chapters = chapterCount(stats, most);
    milestones.push({
      id: "most-present",
      text: m.mostPresent(shownName(most.name), subject, chapters),
      shareText: m.mostPresentShare(shownName(most.name), chapters),
    });
  }

  if (
    most &&
    second &&
    chapterCount(stats, most) >= NEVER_TOGETHER_MIN_CHAPTERS &&
    chapterCount(stats, second) >= NEVER_TOGETHER_MIN_CHAPTERS &&
    !sharesAChapter(stats, most.id, second.id)
  ) {
    milestones.push({
      id: "never-together",
      text: m.neverTogether(shownName(most.name), shownName(second.name)),
      shareText: m.neverTogetherShare(shownName(most.name), shownName(second.name)),
    });
  }

  const written = stats.chapters.filter((chapter) => chapter.words > 0);
  if (written.length >= LONGEST_CHAPTER_MIN_WRITTEN) {
    const [longest, next] = written.toSorted((first, other) => other.words - first.words);
    if (longest.words >= LONGEST_CHAPTER_RATIO * next.words) {
      milestones.push({
        id: "longest-chapter",
        text: m.longestChapter(longest.title),
        shareText: m.longestChapterShare(longest.title, longest.words),
      });
    }
  }

  if (stats.totalWords > 0 && written.length >= 2) {
    const average = Math.round(stats.totalWords / written.length);
    milestones.push({
      id: "world-size",
      text: m.worldSize(stats.totalWords, written.length, average),
      shareText: m.worldSizeShare(stats.totalWords, written.length),
    });
  }

  const populated = universe.categories
    .map((category) => ({
      category,
      count: universe.entities.filter((entity) => entity.categoryId === category.id).length,
    }))
    .filter(({ count }) => count > 0)
    .toSorted((first, other) => other.count - first.count);
  if (populated.length >= 2 && populated[0].count >= TOP_CATEGORY_MIN_ENTITIES) {
    const { category, count } = populated[0];
    milestones.push({
      id: "top-category",
      text: m.topCategory(category.name, count),
      shareText: m.topCategoryShare(category.name, count),
    });
  }

  return milestones;
}

function sharesAChapter(stats: WorldStats, firstId: string, secondId: string): boolean {
  const second = stats.chapterMentionsByEntity.get(secondId);
  for (const chapterId of stats.chapterMentionsByEntity.get(firstId) ?? []) {
    if (second?.has(chapterId)) return true;
  }
  return false;
}
