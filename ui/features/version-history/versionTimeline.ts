import type { UiDictionary } from "../../i18n";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { ContentVersion } from "./ContentVersion";

/** One row of the timeline: the present text, or one earlier version. */
export interface VersionEntry {
  /** "current" for the present text, else the version's timestamp. */
  key: string;
  label: string;
  isCurrent: boolean;
  wordCount: number;
  deltaLabel: string;
  content: RichTextDocument;
}

export const CURRENT_VERSION_KEY = "current";

const MINUS_SIGN = "\u2212";

/** Whole calendar days from `from` to `to`, each taken at its local midnight. */
export function dayDifference(from: Date, to: Date): number {
  const midnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
  return Math.round((midnight(to) - midnight(from)) / 86_400_000);
}

/** "Today, 14:05", "Yesterday, 23:50" or "3 days ago" for a version's time; with seconds, "Today, 14:05:09". */
export function relativeVersionTime(timestamp: string, now: Date, t: UiDictionary, withSeconds = false): string {
  const time = new Date(timestamp);
  const days = dayDifference(time, now);
  const clock = time.toLocaleTimeString(t.intlLocale, {
    hour: "2-digit",
    minute: "2-digit",
    ...(withSeconds && { second: "2-digit" }),
  });
  if (days <= 0) return t.version.timeToday(clock);
  if (days === 1) return t.version.timeYesterday(clock);
  return t.version.timeDaysAgo(days);
}

/** A change of word count: "no change", "+12 words" or "−3 words" (with the minus sign). */
export function wordDeltaLabel(delta: number, t: UiDictionary): string {
  if (delta === 0) return t.version.noChange;
  const amount = new Intl.NumberFormat(t.intlLocale).format(Math.abs(delta));
  return t.version.wordDelta(delta > 0 ? "+" : MINUS_SIGN, amount, Math.abs(delta));
}

/**
 * The rows of the timeline: the present text, then every version newest first, each compared with the next
 * older version (the oldest is the first draft). `wordsOf` gives the word count of the present text or of a
 * version's.
 */
export function buildVersionTimeline(
  content: RichTextDocument,
  versions: readonly ContentVersion[],
  now: Date,
  t: UiDictionary,
  wordsOf: (content: RichTextDocument) => number,
): VersionEntry[] {
  const newestFirst = [...versions].sort((first, second) =>
    first.timestamp < second.timestamp ? 1 : first.timestamp > second.timestamp ? -1 : 0,
  );
  const counts = newestFirst.map((version) => wordsOf(version.content));
  // Versions saved within one minute would read alike: those rows show the seconds too.
  const minuteLabels = newestFirst.map((version) => relativeVersionTime(version.timestamp, now, t));
  const readAlike = (label: string) => minuteLabels.indexOf(label) !== minuteLabels.lastIndexOf(label);
  const currentCount = wordsOf(content);
  const current: VersionEntry = {
    key: CURRENT_VERSION_KEY,
    label: t.version.nowCurrent,
    isCurrent: true,
    wordCount: currentCount,
    deltaLabel: t.version.wordTotal(new Intl.NumberFormat(t.intlLocale).format(currentCount)),
    content,
  };
  return [
    current,
    ...newestFirst.map(
      (version, index): VersionEntry => ({
        key: version.timestamp,
        label: readAlike(minuteLabels[index]) ? relativeVersionTime(version.timestamp, now, t, true) : minuteLabels[index],
        isCurrent: false,
        wordCount: counts[index],
        deltaLabel:
          index === newestFirst.length - 1 ? t.version.initialDraft : wordDeltaLabel(counts[index] - counts[index + 1], t),
        content: version.content,
      }),
    ),
  ];
}
