// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { testChapter, testUniverse } from "../universe/testUniverse";
import {
  chapterActivity,
  chapterWordList,
  goalFromEntry,
  goalProgress,
  lastDays,
  wordsInMonth,
  wordsLastDays,
  writingStreak,
} from "./writingFigures";

beforeEach(() => {
  vi.stubEnv("TZ", "America/Sao_Paulo");
});
afterEach(() => {
  vi.unstubAllEnvs();
});

// 23:30 on 2 January 2025 in São Paulo, already the 3rd in UTC.
const newYear = new Date("2025-01-03T02:30:00.000Z");

describe("writingStreak", () => {
  it.each<{ why: string; days: Record<string, number>; expected: number }>([
    { why: "yesterday and the day before, none today", days: { "2025-01-01": 10, "2024-12-31": 5 }, expected: 2 },
    {
      why: "writing today adds to it, across the year",
      days: { "2025-01-02": 1, "2025-01-01": 10, "2024-12-31": 5 },
      expected: 3,
    },
    { why: "a day of net loss ends it", days: { "2025-01-02": 3, "2025-01-01": -4, "2024-12-31": 5 }, expected: 1 },
    { why: "a loss today neither counts nor ends it", days: { "2025-01-02": -3, "2025-01-01": 4 }, expected: 1 },
    { why: "a gap ends it", days: { "2025-01-02": 3, "2024-12-31": 5 }, expected: 1 },
    { why: "nothing written", days: {}, expected: 0 },
  ])("$why: $expected", ({ days, expected }) => {
    expect(writingStreak(days, newYear)).toBe(expected);
  });

  it("stops at 3650 days", () => {
    const days: Record<string, number> = {};
    for (const bar of lastDays({}, newYear, 4000)) days[bar.dateKey] = 1;
    expect(writingStreak(days, newYear)).toBe(3650);
  });
});

describe("lastDays, wordsLastDays and wordsInMonth", () => {
  const days = {
    "2024-12-26": 1000,
    "2024-12-27": 100,
    "2024-12-31": 20,
    "2025-01-01": 3,
    "2025-01-02": 4,
    "2024-01-02": 50000,
  };

  it("gives the seven days ending today, oldest first, across a month and a year", () => {
    expect(lastDays(days, newYear, 7)).toEqual([
      { dateKey: "2024-12-27", weekdayLabel: "S", words: 100, isToday: false },
      { dateKey: "2024-12-28", weekdayLabel: "S", words: 0, isToday: false },
      { dateKey: "2024-12-29", weekdayLabel: "D", words: 0, isToday: false },
      { dateKey: "2024-12-30", weekdayLabel: "S", words: 0, isToday: false },
      { dateKey: "2024-12-31", weekdayLabel: "T", words: 20, isToday: false },
      { dateKey: "2025-01-01", weekdayLabel: "Q", words: 3, isToday: false },
      { dateKey: "2025-01-02", weekdayLabel: "Q", words: 4, isToday: true },
    ]);
    expect(wordsLastDays(days, newYear, 7)).toBe(127);
  });

  it("counts only the present year's present month", () => {
    expect(wordsInMonth(days, newYear)).toBe(7);
    expect(wordsInMonth(days, new Date("2024-12-15T12:00:00.000Z"))).toBe(1120);
  });

  it("steps calendar days across a change of summer time", () => {
    vi.stubEnv("TZ", "Europe/Berlin");
    const keys = lastDays({}, new Date("2025-04-01T00:30:00.000+02:00"), 4).map((bar) => bar.dateKey);
    expect(keys).toEqual(["2025-03-29", "2025-03-30", "2025-03-31", "2025-04-01"]);
  });
});

describe("chapter figures", () => {
  it("lists chapters in reading order with their words, untitled ones under the fixed text", () => {
    const universe = testUniverse({
      chapters: [
        testChapter("late", doc(paragraph(text("três palavras aqui"))), { order: 2 }),
        testChapter("empty", doc(), { order: 0, title: "" }),
        testChapter("tie", doc(paragraph(text("uma"))), { order: 2 }),
      ],
    });
    expect(chapterWordList(universe)).toEqual([
      { chapterId: "empty", title: "(sem título)", words: 0 },
      { chapterId: "late", title: "late", words: 3 },
      { chapterId: "tie", title: "tie", words: 1 },
    ]);
    expect(chapterActivity(universe)).toEqual({ active: 2, total: 3 });
  });
});

describe("the monthly goal", () => {
  it.each([
    [2500, 2000, 100],
    [500, 2000, 25],
    [-300, 2000, -15],
  ])("%i words of %i is %i %", (words, goal, pct) => {
    expect(goalProgress(words, goal)).toEqual({ current: words, goal, pct });
  });

  it.each([undefined, 0, -5])("no progress without a goal above 0 (%s)", (goal) => {
    expect(goalProgress(100, goal)).toBeNull();
  });

  it.each([
    ["1234.6", 1235],
    ["2000", 2000],
    ["0.5", 1],
    ["0.4", null],
    ["0", null],
    ["", null],
    ["-7", null],
    ["abc", null],
  ])("the entry %j sets %s", (entry, goal) => {
    expect(goalFromEntry(entry)).toBe(goal);
  });
});
