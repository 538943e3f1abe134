// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { en } from "../../i18n/en";
import { ptBR } from "../../i18n/ptBR";
import { countWords } from "../rich-text/countWords";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { buildVersionTimeline, relativeVersionTime, wordDeltaLabel } from "./versionTimeline";

afterEach(() => {
  vi.unstubAllEnvs();
});

const words = (count: number) => doc(paragraph(text(Array.from({ length: count }, (_, index) => `w${index}`).join(" "))));

describe("relativeVersionTime", () => {
  it.each([
    {
      zone: "America/Sao_Paulo",
      version: "2025-03-11T02:50:00.000Z",
      now: "2025-03-11T03:10:00.000Z",
      t: en,
      expected: "Yesterday, 11:50 PM",
    },
    {
      zone: "America/Sao_Paulo",
      version: "2025-03-11T02:50:00.000Z",
      now: "2025-03-11T03:10:00.000Z",
      t: ptBR,
      expected: "Ontem, 23:50",
    },
    {
      zone: "America/Sao_Paulo",
      version: "2025-03-11T12:05:00.000Z",
      now: "2025-03-11T20:00:00.000Z",
      t: ptBR,
      expected: "Hoje, 09:05",
    },
    { zone: "UTC", version: "2025-03-09T23:59:00.000Z", now: "2025-03-11T00:01:00.000Z", t: en, expected: "2 days ago" },
    // Across the change to summer time a day has 23 hours; days are still counted as calendar days.
    {
      zone: "Europe/Berlin",
      version: "2025-03-29T11:00:00.000Z",
      now: "2025-03-30T21:30:00.000Z",
      t: en,
      expected: "Yesterday, 12:00 PM",
    },
    {
      zone: "Europe/Berlin",
      version: "2025-03-29T11:00:00.000Z",
      now: "2025-03-30T22:30:00.000Z",
      t: en,
      expected: "2 days ago",
    },
    { zone: "UTC", version: "2025-03-12T08:00:00.000Z", now: "2025-03-11T08:00:00.000Z", t: en, expected: "Today, 08:00 AM" },
  ])("$version seen at $now in $zone: $expected", ({ zone, version, now, t, expected }) => {
    vi.stubEnv("TZ", zone);
    expect(relativeVersionTime(version, new Date(now), t)).toBe(expected);
  });
});

describe("wordDeltaLabel", () => {
  it.each([
    [12, en, "+12 words"],
    [-3, en, "\u22123 words"],
    [0, en, "no change"],
    [1234, en, "+1,234 words"],
    [-1234, ptBR, "\u22121.234 palavras"],
    [1, ptBR, "+1 palavra"],
    [-1, en, "\u22121 word"],
  ])("%i in %s", (delta, t, expected) => {
    expect(wordDeltaLabel(delta, t)).toBe(expected);
  });
});

describe("buildVersionTimeline", () => {
  const now = new Date("2025-03-11T12:00:00.000Z");

  it("lists the present text and, for a text saved once, its first draft", () => {
    vi.stubEnv("TZ", "UTC");
    const timeline = buildVersionTimeline(
      words(7),
      [{ timestamp: "2025-03-11T10:00:00.000Z", content: words(5) }],
      now,
      en,
      countWords,
    );
    expect(
      timeline.map(({ key, label, isCurrent, wordCount, deltaLabel }) => ({ key, label, isCurrent, wordCount, deltaLabel })),
    ).toEqual([
      { key: "current", label: "Now · current version", isCurrent: true, wordCount: 7, deltaLabel: "7 words" },
      { key: "2025-03-11T10:00:00.000Z", label: "Today, 10:00 AM", isCurrent: false, wordCount: 5, deltaLabel: "first draft" },
    ]);
  });

  it("puts the newest version first and compares each with the next older one, not with the present text", () => {
    vi.stubEnv("TZ", "UTC");
    const versions = [
      { timestamp: "2025-03-09T10:00:00.000Z", content: words(10) },
      { timestamp: "2025-03-11T10:00:00.000Z", content: words(19) },
      { timestamp: "2025-03-10T10:00:00.000Z", content: words(22) },
      { timestamp: "2025-03-08T10:00:00.000Z", content: words(10) },
    ];
    const timeline = buildVersionTimeline(words(100), versions, now, en, countWords);
    expect(timeline.map((entry) => [entry.key, entry.deltaLabel])).toEqual([
      ["current", "100 words"],
      ["2025-03-11T10:00:00.000Z", "\u22123 words"],
      ["2025-03-10T10:00:00.000Z", "+12 words"],
      ["2025-03-09T10:00:00.000Z", "no change"],
      ["2025-03-08T10:00:00.000Z", "first draft"],
    ]);
  });

  it("shows the seconds of versions saved within one minute, and only of those", () => {
    vi.stubEnv("TZ", "UTC");
    const versions = [
      { timestamp: "2025-03-11T10:00:05.000Z", content: words(1) },
      { timestamp: "2025-03-11T10:00:47.000Z", content: words(2) },
      { timestamp: "2025-03-11T09:12:30.000Z", content: words(3) },
      { timestamp: "2025-03-08T10:00:00.000Z", content: words(4) },
      { timestamp: "2025-03-08T11:00:00.000Z", content: words(5) },
    ];
    const timeline = buildVersionTimeline(words(6), versions, now, ptBR, countWords);
    expect(timeline.map((entry) => entry.label)).toEqual([
      "Agora · versão atual",
      "Hoje, 10:00:47",
      "Hoje, 10:00:05",
      "Hoje, 09:12",
      "3 dias atrás",
      "3 dias atrás",
    ]);
  });
});
