import { Check, Pencil } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { watchDictionary } from "../../i18n";
import { dateKey } from "../rich-text/dateKey";
import { totalWords } from "../rich-text/totalWords";
import type { Universe } from "../universe/model";
import { universeStore, useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { GoalRing } from "./GoalRing";
import {
  chapterActivity,
  chapterWordList,
  goalFromEntry,
  goalProgress,
  lastDays,
  STATS_PERIODS,
  wordsInMonth,
  wordsLastDays,
  writingStreak,
  type DailyWords,
  type StatsPeriod,
} from "./writingFigures";

const NO_DAILY_WORDS: DailyWords = {};

const storedGoalText = (universe: Universe) => universe.writingStats?.monthlyGoal?.toString() ?? "";

/** The main view of how much has been written, with the monthly goal. */
export default function WritingStatsPage() {
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  const generation = useUniverseStore((state) => state.documentGeneration);

  // Opening the page books what was written since the last record, before its first figures are shown.
  useLayoutEffect(() => universeStore.getState().recordWritingProgress(), []);

  if (universe === null) return null;
  return <WritingStats universe={universe} generation={generation} />;
}

function WritingStats({ universe, generation }: { universe: Universe; generation: number }) {
  const t = watchDictionary();
  const [period, setPeriod] = useState<StatsPeriod>("month");
  const [editingGoal, setEditingGoal] = useState(false);
  const [goalDraft, setGoalDraft] = useState(() => storedGoalText(universe));
  // Another universe opened while the page shows: the field takes its goal.
  const [draftGeneration, setDraftGeneration] = useState(generation);
  if (draftGeneration !== generation) {
    setDraftGeneration(generation);
    setGoalDraft(storedGoalText(universe));
  }

  const numbers = new Intl.NumberFormat(t.intlLocale);
  const now = new Date();
  const dailyWords = universe.writingStats?.dailyWords ?? NO_DAILY_WORDS;
  const monthWords = wordsInMonth(dailyWords, now);
  const periodWords =
    period === "week" ? wordsLastDays(dailyWords, now, 7) : period === "month" ? monthWords : totalWords(universe);
  const periodLabel = { week: t.stats.week, month: t.stats.month, total: t.stats.total };
  const activity = chapterActivity(universe);
  const bars = lastDays(dailyWords, now, 7);
  const barScale = Math.max(1, ...bars.map((bar) => bar.words));
  const rows = chapterWordList(universe);
  const rowScale = Math.max(1, ...rows.map((row) => row.words));
  const goal = universe.writingStats?.monthlyGoal;
  const progress = goalProgress(monthWords, goal);

  // Leaving the goal field gives the keyboard to the edit button that takes its place.
  const editGoalButton = useRef<HTMLButtonElement>(null);
  const goalFieldLeft = useRef(false);
  useEffect(() => {
    if (editingGoal || !goalFieldLeft.current) return;
    goalFieldLeft.current = false;
    editGoalButton.current?.focus();
  }, [editingGoal]);
  const leaveGoalField = () => {
    goalFieldLeft.current = true;
    setEditingGoal(false);
  };
  const confirmGoal = () => {
    universeStore.getState().setMonthlyGoal(goalFromEntry(goalDraft));
    leaveGoalField();
  };
  const cancelGoal = () => {
    setGoalDraft(storedGoalText(universe));
    leaveGoalField();
  };

  return (
    <div className="stats-page">
      <header className="stats-header">
        <h1>{t.stats.title}</h1>
        <div className="stats-period-tabs">
          {STATS_PERIODS.map((choice) => (
            <button
              key={choice}
              type="button"
              className={choice === period ? "stats-period-tab active" : "stats-period-tab"}
              onClick={() => setPeriod(choice)}
            >
              {periodLabel[choice]}
            </button>
          ))}
        </div>
      </header>
      <div className="stats-cards">
        <StatCard value={numbers.format(periodWords)} label={t.stats.wordsIn(periodLabel[period])} />
        <StatCard value={numbers.format(dailyWords[dateKey(now)] ?? 0)} label={t.stats.wordsToday} />
        <StatCard value={t.stats.streak(writingStreak(dailyWords, now))} label={t.stats.streakLabel} />
        <StatCard value={`${activity.active} / ${activity.total}`} label={t.stats.activeChapters} />
      </div>
      <div className="stats-columns">
        <section className="stats-main-column">
          <div className="stats-section-label">{t.stats.wordsPerDay}</div>
          <div className="daily-bar-chart">
            {bars.map((bar) => (
              <div
                key={bar.dateKey}
                className={bar.isToday ? "daily-bar today" : "daily-bar"}
                style={{ height: `${Math.max(2, (bar.words / barScale) * 100)}%` }}
                title={`${bar.words} palavras`}
              />
            ))}
          </div>
          <div className="daily-bar-labels">
            {bars.map((bar) => (
              <span key={bar.dateKey} className={bar.isToday ? "today" : undefined}>
                {bar.weekdayLabel}
              </span>
            ))}
          </div>
          <div className="stats-section-label stats-section-label-spaced">{t.stats.wordsPerChapter}</div>
          {rows.length === 0 ? (
            <p className="placeholder-note">{t.stats.noChapters}</p>
          ) : (
            <div className="chapter-bar-list">
              {rows.map((row) => (
                <div key={row.chapterId} className="chapter-bar-row">
                  <span className="chapter-bar-title">{row.title}</span>
                  <span className="chapter-bar-track">
                    <span className="chapter-bar-fill" style={{ width: `${(row.words / rowScale) * 100}%` }} />
                  </span>
                  <span className="chapter-bar-count">{numbers.format(row.words)}</span>
                </div>
              ))}
            </div>
          )}
        </section>
        <section className="stats-goal-column">
          <div className="stats-section-label">{t.stats.monthlyGoal}</div>
          {progress === null ? (
            <p className="placeholder-note">{t.stats.noGoal}</p>
          ) : (
            <GoalRing progress={progress} format={(value) => numbers.format(value)} />
          )}
          <div className="form-field">
            <span className="form-label">{t.stats.monthlyGoalWords}</span>
            <div className="stats-goal-row">
              {editingGoal ? (
                <>
                  <input
                    type="number"
                    min={0}
                    autoFocus
                    placeholder={t.stats.noGoalPlaceholder}
                    value={goalDraft}
                    onChange={(event) => setGoalDraft(event.target.value)}
                    onKeyDown={(event) => {
                      if (event.key === "Enter") {
                        event.preventDefault();
                        confirmGoal();
                      } else if (event.key === "Escape") cancelGoal();
                    }}
                  />
                  <button
                    type="button"
                    className="icon-button"
                    title={t.stats.confirmGoal}
                    aria-label={t.stats.confirmGoal}
                    onClick={confirmGoal}
                  >
                    <Check size={14} />
                  </button>
                </>
              ) : (
                <>
                  <span className="stats-goal-value">
                    {progress === null ? t.stats.noGoalPlaceholder : numbers.format(progress.goal)}
                  </span>
                  <button
                    ref={editGoalButton}
                    type="button"
                    className="icon-button"
                    title={t.stats.editGoal}
                    aria-label={t.stats.editGoal}
                    onClick={() => setEditingGoal(true)}
                  >
                    <Pencil size={14} />
                  </button>
                </>
              )}
            </div>
          </div>
        </section>
      </div>
    </div>
  );
}

function StatCard({ value, label }: { value: string; label: string }) {
  return (
    <div className="stat-card">
      <div className="stat-card-value">{value}</div>
      <div className="stat-card-label">{label}</div>
    </div>
  );
}
