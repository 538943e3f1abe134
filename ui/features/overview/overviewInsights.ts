import type { UiDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import { buildMilestones, type OverviewMilestone } from "./buildMilestones";
import { buildSuggestions, type OverviewSuggestion } from "./buildSuggestions";
import { buildWorldStats, type WorldStats } from "./buildWorldStats";

export interface OverviewInsights {
  stats: WorldStats;
  suggestions: OverviewSuggestion[];
  milestones: OverviewMilestone[];
}

// The last figures, kept for as long as neither the universe nor the language changes, so that coming back
// to the overview costs nothing.
let last: { universe: Universe; t: UiDictionary; insights: OverviewInsights } | undefined;

/** The overview's figures: one set of statistics, with one mention walk, for both rule lists. */
export function overviewInsights(universe: Universe, t: UiDictionary): OverviewInsights {
  if (last?.universe !== universe || last.t !== t) {
    const stats = buildWorldStats(universe);
    last = {
      universe,
      t,
      insights: { stats, suggestions: buildSuggestions(universe, t, stats), milestones: buildMilestones(universe, t, stats) },
    };
  }
  return last.insights;
}
