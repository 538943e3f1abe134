import { Share2, Sparkles } from "lucide-react";
import type { ReactNode } from "react";
import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { cardFromExcerpt, excerptLabel, milestoneCard } from "../share-card/cardContents";
import type { ShareCardContent } from "../share-card/ShareCardContent";
import { sharedExcerptsRanked } from "../snapshots/sharedExcerptsRanked";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { ACTIVITY_WINDOW_DAYS, activeDaysInWindow } from "./activeDaysInWindow";
import type { OverviewSuggestion } from "./buildSuggestions";
import { overviewInsights } from "./overviewInsights";
import "./WelcomePanel.css";

const SHARED_PASSAGES_SHOWN = 3;

export interface WelcomePanelProps {
  /** Opens the share-card dialog with a card. */
  onShare(content: ShareCardContent): void;
}

function follow(suggestion: OverviewSuggestion): void {
  const { target } = suggestion;
  const navigation = NavigationRequestStore.getState();
  if (target?.type === "entity") navigation.requestEntity(target.id);
  else if (target?.type === "chapter") navigation.requestChapter(target.id);
  else if (target?.type === "book") navigation.requestBook();
}

/**
 * The overview of the open universe: its words and writing days, a highlighted milestone, what to do next,
 * the other milestones and the passages shared most often. Renders nothing while no universe is open.
 */
export function WelcomePanel({ onShare }: WelcomePanelProps) {
  const t = watchDictionary();
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  if (universe === null) return null;

  const { stats, suggestions, milestones } = overviewInsights(universe, t);
  const [highlighted, ...facts] = milestones;
  const shared = sharedExcerptsRanked(universe).slice(0, SHARED_PASSAGES_SHOWN);
  const activeDays = activeDaysInWindow(universe.writingStats?.dailyWords ?? {}, new Date());
  const shareButton = (className: string, shareText: string) => (
    <button
      type="button"
      className={className}
      title={t.share.shareAsImage}
      aria-label={t.share.shareAsImage}
      onClick={() => onShare(milestoneCard(shareText, universe))}
    >
      <Share2 size={14} aria-hidden />
    </button>
  );

  return (
    <section className="welcome-panel">
      <div className="welcome-panel-head">
        <h1>{shownName(universe.name)}</h1>
        {stats.totalWords > 0 && (
          <p className="welcome-panel-progress">
            {activeDays > 0
              ? t.overview.progress(stats.totalWords, activeDays, ACTIVITY_WINDOW_DAYS)
              : t.overview.progressNoDays(stats.totalWords)}
          </p>
        )}
      </div>

      {highlighted && (
        <div className="welcome-milestone">
          <Sparkles className="welcome-milestone-icon" size={18} aria-hidden />
          <p>{highlighted.text}</p>
          {shareButton("welcome-milestone-share", highlighted.shareText)}
        </div>
      )}

      {suggestions.length > 0 && (
        <OverviewSection className="welcome-suggestions" label={t.overview.todo}>
          {suggestions.map((suggestion) =>
            suggestion.target ? (
              <li
                key={suggestion.id}
                className="welcome-suggestion actionable"
                onClick={() => follow(suggestion)}
                {...keyboardActivationAttributes(() => follow(suggestion))}
              >
                {suggestion.text}
              </li>
            ) : (
              <li key={suggestion.id} className="welcome-suggestion">
                {suggestion.text}
              </li>
            ),
          )}
        </OverviewSection>
      )}

      {facts.length > 0 && (
        <OverviewSection className="welcome-facts" label={t.overview.aboutWorld}>
          {facts.map((fact) => (
            <li key={fact.id}>
              <span>{fact.text}</span>
              {shareButton("welcome-fact-share", fact.shareText)}
            </li>
          ))}
        </OverviewSection>
      )}

      {shared.length > 0 && (
        <OverviewSection className="welcome-shared" label={t.overview.sharedExcerpts}>
          {shared.map((excerpt) => (
            <li key={excerpt.id}>
              <button
                type="button"
                className="welcome-shared-text"
                title={t.overview.shareAgain}
                onClick={() => onShare(cardFromExcerpt(excerpt, universe))}
              >
                {shownName(excerptLabel(excerpt))}
              </button>
              {excerpt.shareCount > 1 && <span className="welcome-shared-count">{excerpt.shareCount}×</span>}
            </li>
          ))}
        </OverviewSection>
      )}
    </section>
  );
}

/** A labelled list of the overview. */
function OverviewSection({ className, label, children }: { className: string; label: string; children: ReactNode }) {
  return (
    <div className={className}>
      <div className="entity-sidebar-label">{label}</div>
      <ul>{children}</ul>
    </div>
  );
}

export default WelcomePanel;
