import { dateKey } from "../rich-text/dateKey";
import { chapterWordCounts } from "../rich-text/totalWords";
import type { Universe } from "../universe/model";

// Figures of the writing statistics. Days are local calendar days, stepped with the calendar (not by 24 hours)
// so a day of 23 or 25 hours at a change of summer time is still one day.

/** Sunday to Saturday, the same letters in both languages. */
export const WEEKDAY_INITIALS = ["D", "S", "T", "Q", "Q", "S", "S"] as const;

/** The longest streak counted. */
export const STREAK_MAX_DAYS = 3650;

export const STATS_PERIODS = ["week", "month", "total"] as const;

export type StatsPeriod = (typeof STATS_PERIODS)[number];

/** Net words written per local day, keyed by `dateKey`. */
export type DailyWords = Readonly<Record<string, number>>;

export interface DayBar {
  dateKey: string;
  weekdayLabel: string;
  words: number;
  isToday: boolean;
}

export interface ChapterWordRow {
  chapterId: string;
  /** The chapter's title, or "(sem título)" in both languages. */
  title: string;
  words: number;
}

export interface GoalProgress {
  current: number;
  goal: number;
  /** Percent of the goal reached, at most 100; negative after a month of net loss. */
  pct: number;
}

const UNTITLED_CHAPTER = "(sem título)";

const localMidnight = (moment: Date) => new Date(moment.getFullYear(), moment.getMonth(), moment.getDate());

const daysAfter = (day: Date, days: number) => new Date(day.getFullYear(), day.getMonth(), day.getDate() + days);

const wordsOn = (dailyWords: DailyWords, day: Date) => dailyWords[dateKey(day)] ?? 0;

/**
 * Consecutive days with words written, ending today. A day without a net gain ends the streak; today alone is
 * exempt: until something is written it neither counts nor ends the streak.
 */
export function writingStreak(dailyWords: DailyWords, now: Date): number {
  const today = localMidnight(now);
  let streak = 0;
  for (let back = 0; back < STREAK_MAX_DAYS; back++) {
    const day = daysAfter(today, -back);
    if (wordsOn(dailyWords, day) > 0) streak++;
    else if (back > 0) break;
  }
  return streak;
}

/** The `days` days ending today, oldest first. */
export function lastDays(dailyWords: DailyWords, now: Date, days: number): DayBar[] {
  const first = daysAfter(localMidnight(now), 1 - days);
  return Array.from({ length: days }, (_, index) => {
    const day = daysAfter(first, index);
    return {
      dateKey: dateKey(day),
      weekdayLabel: WEEKDAY_INITIALS[day.getDay()],
      words: wordsOn(dailyWords, day),
      isToday: index === days - 1,
    };
  });
}

export function wordsLastDays(dailyWords: DailyWords, now: Date, days: number): number {
  return lastDays(dailyWords, now, days).reduce((sum, bar) => sum + bar.words, 0);
}

/** The words of the entries of now's year and month. */
export function wordsInMonth(dailyWords: DailyWords, now: Date): number {
  let words = 0;
  for (const [key, value] of Object.entries(dailyWords)) {
    const [year, month] = key.split("-").map(Number);
    if (year === now.getFullYear() && month === now.getMonth() + 1) words += value;
  }
  return words;
}

/** Every chapter's words, in reading order (chapters of equal order in stored order). */
export function chapterWordList(universe: Universe): ChapterWordRow[] {
  const counts = chapterWordCounts(universe);
  return universe.chapters
    .map((chapter, index) => ({ chapter, words: counts[index] }))
    .sort((first, second) => first.chapter.order - second.chapter.order)
    .map(({ chapter, words }) => ({
      chapterId: chapter.id,
      title: chapter.title === "" ? UNTITLED_CHAPTER : chapter.title,
      words,
    }));
}

/** How many chapters have words, of how many. */
export function chapterActivity(universe: Universe): { active: number; total: number } {
  const counts = chapterWordCounts(universe);
  return { active: counts.filter((words) => words > 0).length, total: counts.length };
}

/** Progress towards a goal; none without a goal above 0. */
export function goalProgress(words: number, goal: number | undefined): GoalProgress | null {
  if (goal === undefined || !(goal > 0)) return null;
  return { current: words, goal, pct: Math.min(100, Math.round((words / goal) * 100)) };
}

/**
 * The goal a typed entry sets: the entry rounded to a whole number, when that is at least 1. Anything else
 * (empty, 0, negative, a fraction that rounds to 0, not a number) removes the goal.
 */
export function goalFromEntry(entry: string): number | null {
  const rounded = Math.round(Number(entry));
  return Number.isFinite(rounded) && rounded >= 1 ? rounded : null;
}
