import { useMemo } from "react";
import { buildChapterGraph } from "../connection-graph/buildChapterGraph";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import { graphDiagnostics } from "../connection-graph/graphDiagnostics";
import type { Universe } from "../universe/model";
import { layoutChapterGraph } from "./layoutChapterGraph";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import type { MapMode } from "./mapSpace";
import { chapterGraphWithoutHiddenCategories, shownConnectionGraph, withoutHiddenCategories } from "./shownGraphs";

export interface MapChoice {
  mode: MapMode;
  selectedId: string | undefined;
  depth: number;
  coMentions: boolean;
  hidden: ReadonlySet<string>;
}

/**
 * The web, its diagnostics and the layouts of what the page shows. Layouts run again only when their inputs
 * change, each time from new random starting positions.
 */
export function useMapLayouts(universe: Universe, choice: MapChoice) {
  const { mode, selectedId, depth, coMentions, hidden } = choice;
  const graph = useMemo(() => buildConnectionGraph(universe), [universe]);
  const diagnostics = useMemo(() => graphDiagnostics(graph, coMentions), [graph, coMentions]);
  const filtered = useMemo(() => withoutHiddenCategories(graph, hidden), [graph, hidden]);
  const focusId = selectedId ?? graph.nodes[0]?.entityId;
  const shown = useMemo(
    () => shownConnectionGraph(filtered, { mode, focusId, depth, coMentions }),
    [filtered, mode, focusId, depth, coMentions],
  );
  const nodes = useMemo(
    () => layoutConnectionGraph(shown, mode, mode === "focus" ? focusId : undefined),
    [shown, mode, focusId],
  );
  const chapterGraph = useMemo(
    () => (mode === "chapters" ? chapterGraphWithoutHiddenCategories(buildChapterGraph(universe), hidden) : null),
    [universe, mode, hidden],
  );
  const chapterLayout = useMemo(
    () => (chapterGraph === null ? null : layoutChapterGraph(chapterGraph)),
    [chapterGraph],
  );
  return { graph, diagnostics, focusId, shown, nodes, chapterGraph, chapterLayout };
}
