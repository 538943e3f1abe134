import type { GoalProgress } from "./writingFigures";

export interface GoalRingProps {
  progress: GoalProgress;
  /** Writes a number in the interface language's format. */
  format(value: number): string;
}

/** The monthly goal as a ring filled up to the share reached; a month of net loss leaves it empty. */
export function GoalRing({ progress, format }: GoalRingProps) {
  const filled = Math.max(0, progress.pct);
  return (
    <div
      className="goal-donut"
      style={{
        background: `conic-gradient(var(--color-accent) 0% ${filled}%, var(--color-ink-06) ${filled}% 100%)`,
      }}
    >
      <div className="goal-donut-inner">
        <span className="goal-donut-pct">{progress.pct}%</span>
        <span className="goal-donut-detail">
          {format(progress.current)} / {format(progress.goal)}
        </span>
      </div>
    </div>
  );
}
