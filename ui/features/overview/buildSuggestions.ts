import { shownName } from "../../frame/shownName";
import type { UiDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { buildWorldStats, type WorldStats } from "./buildWorldStats";
import { byChapterCount, chapterCount } from "./entityPresence";

export const DESCRIBE_MIN_CHAPTERS = 3;
export const COVER_MIN_CHAPTERS = 3;
const MAX_SUGGESTIONS = 4;
// Below this many suggestions the list is topped up with the shortest chapter and the sharing one.
const FEW_SUGGESTIONS = 3;

/** Where a suggestion leads. */
export type SuggestionTarget = { type: "entity"; id: string } | { type: "chapter"; id: string } | { type: "book" };

export interface OverviewSuggestion {
  id: string;
  text: string;
  /** None for the sharing suggestion, which is plain text. */
  target?: SuggestionTarget;
}

/** Up to four things to do next, from the rules in their fixed order. */
export function buildSuggestions(
  universe: Universe,
  t: UiDictionary,
  stats: WorldStats = buildWorldStats(universe),
): OverviewSuggestion[] {
  const suggestions: OverviewSuggestion[] = [];
  const mentions = (id: string) => stats.mentionCountByEntity.get(id) ?? 0;
  const entityTarget = (id: string) => ({ type: "entity", id }) as const;
  const chapterTarget = (id: string) => ({ type: "chapter", id }) as const;

  const undescribed = universe.entities.filter(
    (entity) =>
      chapterCount(stats, entity) >= DESCRIBE_MIN_CHAPTERS && entity.content === undefined && entity.summary.trim() === "",
  );
  for (const entity of byChapterCount(undescribed, stats).slice(0, 2)) {
    suggestions.push({
      id: `describe-${entity.id}`,
      text: t.suggestions.describeEntity(shownName(entity.name), chapterCount(stats, entity)),
      target: entityTarget(entity.id),
    });
  }

  const unmentioned = universe.entities.filter((entity) => mentions(entity.id) === 0);
  if (unmentioned.length >= 3) {
    suggestions.push({ id: "orphans", text: t.suggestions.orphans(unmentioned.length), target: entityTarget(unmentioned[0].id) });
  } else if (unmentioned.length > 0) {
    const [first] = unmentioned;
    suggestions.push({
      id: `orphan-${first.id}`,
      text: t.suggestions.orphan(shownName(first.name)),
      target: entityTarget(first.id),
    });
  }

  if (universe.entities.length > 1) {
    const unrelated = universe.entities.find((entity) => entity.relations.length === 0 && mentions(entity.id) > 0);
    if (unrelated) {
      suggestions.push({
        id: `relate-${unrelated.id}`,
        text: t.suggestions.relate(shownName(unrelated.name)),
        target: entityTarget(unrelated.id),
      });
    }
  }

  const written = stats.chapters.filter((chapter) => chapter.words > 0);
  if (universe.cover === undefined && written.length >= COVER_MIN_CHAPTERS) {
    suggestions.push({ id: "cover", text: t.suggestions.cover, target: { type: "book" } });
  }

  const empty = stats.chapters.find((chapter) => chapter.words === 0);
  if (empty) {
    suggestions.push({ id: `write-${empty.id}`, text: t.suggestions.writeChapter(empty.title), target: chapterTarget(empty.id) });
  }

  if (suggestions.length < FEW_SUGGESTIONS) {
    const shortest = written.reduce<(typeof written)[number] | undefined>(
      (found, chapter) => (found === undefined || chapter.words < found.words ? chapter : found),
      undefined,
    );
    if (shortest) {
      suggestions.push({
        id: `expand-${shortest.id}`,
        text: t.suggestions.expandChapter(shortest.title),
        target: chapterTarget(shortest.id),
      });
    }
    suggestions.push({ id: "share", text: t.suggestions.shareSomething });
  }

  return suggestions.slice(0, MAX_SUGGESTIONS);
}
