import { useCallback, useEffect, useMemo, useReducer, useRef } from "react";
import { buildChapterGraph } from "../connection-graph/buildChapterGraph";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import { graphDiagnostics } from "../connection-graph/graphDiagnostics";
import type { ChapterGraph, ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { Universe } from "../universe/model";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { chaptersLayoutJob, webLayoutJob, type MapLayout, type MapLayoutJob } from "./mapLayoutJob";
import {
  forgetMapLayoutsAhead,
  keepMapLayoutWorker,
  laidOutMap,
  layOutMap,
  layOutMapAhead,
  layOutMapSoon,
  mapLayoutKey,
  type MapLayoutChoice,
} from "./mapLayouts";
import { MAP_MODES, type MapMode } from "./mapSpace";
import { chapterGraphWithoutHiddenCategories, shownConnectionGraph, withoutHiddenCategories } from "./shownGraphs";

export interface MapChoice {
  mode: MapMode;
  selectedId: string | undefined;
  depth: number;
  coMentions: boolean;
  hidden: ReadonlySet<string>;
}

const NO_NODES: LaidOutEntityNode[] = [];
// How long after a drawing is whole the worker starts on the likely next layouts: a few frames, so that the
// job's copy into the worker and the worker's own work stay out of the frames that paint it.
const AHEAD_AFTER_MS = 100;

/**
 * The web, its diagnostics and the layouts of what the page shows. A layout runs beside the page when its
 * inputs change, from new random starting positions, and is kept for that universe: a choice made again
 * shows at once what it showed before. `layingOut` tells that the current one is not ready yet. The layout
 * worker is kept while the page is shown. Once the drawing of a layout is whole (the page calls `drawn`), the
 * worker lays out ahead, while the writer looks at it, the switches likely next: the other modes and the
 * co-mention layer toggled. `pressed` starts the layout of a choice whose control is being pressed. `layoutKey`
 * names the layout of the current choice.
 */
export function useMapLayouts(universe: Universe, choice: MapChoice) {
  const { mode, selectedId, depth, coMentions, hidden } = choice;
  useEffect(keepMapLayoutWorker, []);
  const graph = useMemo(() => buildConnectionGraph(universe), [universe]);
  const diagnostics = useMemo(() => graphDiagnostics(graph, coMentions), [graph, coMentions]);
  const filtered = useMemo(() => withoutHiddenCategories(graph, hidden), [graph, hidden]);
  const focusId = selectedId ?? graph.nodes[0]?.entityId;
  const shown = useMemo(
    () => shownConnectionGraph(filtered, { mode, focusId, depth, coMentions }),
    [filtered, mode, focusId, depth, coMentions],
  );
  const chapterGraph = useMemo(
    () => (mode === "chapters" ? chapterGraphWithoutHiddenCategories(buildChapterGraph(universe), hidden) : null),
    [universe, mode, hidden],
  );
  const laidOutChoice: MapLayoutChoice = { mode, focusId, depth, coMentions, hidden };
  const key = mapLayoutKey(laidOutChoice);
  const layout = useLaidOutMap(universe, key, () =>
    layoutJobOf(
      laidOutChoice,
      () => chapterGraph!,
      () => shown,
    ),
  );
  // The job of a choice other than the current one.
  const jobOf = (next: MapLayoutChoice) =>
    layoutJobOf(
      next,
      () => chapterGraphWithoutHiddenCategories(buildChapterGraph(universe), next.hidden),
      () => shownConnectionGraph(next.hidden === hidden ? filtered : withoutHiddenCategories(graph, next.hidden), next),
    );
  const layOutAhead = useRef(() => {});
  useEffect(() => {
    layOutAhead.current = () => {
      if (layout === undefined) return;
      const layouts = likelyNextChoices(laidOutChoice).map((next) => ({ key: mapLayoutKey(next), job: () => jobOf(next) }));
      layOutMapAhead(universe, layouts);
    };
  });
  const later = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(
    () => () => {
      clearTimeout(later.current);
      forgetMapLayoutsAhead();
    },
    [universe, key],
  );
  const drawn = useCallback(() => {
    clearTimeout(later.current);
    later.current = setTimeout(() => layOutAhead.current(), AHEAD_AFTER_MS);
  }, []);
  // A control that changes the choice is pressed: its layout starts before the click.
  const pressed = (change: Partial<MapLayoutChoice>) => {
    const next = { ...laidOutChoice, ...change };
    layOutMapSoon(universe, mapLayoutKey(next), () => jobOf(next));
  };
  const nodes = layout?.kind === "web" ? layout.nodes : NO_NODES;
  const chapterLayout = layout?.kind === "chapters" ? layout.layout : null;
  return {
    graph,
    diagnostics,
    focusId,
    shown,
    nodes,
    chapterGraph,
    chapterLayout,
    layingOut: layout === undefined,
    drawn,
    pressed,
    layoutKey: key,
  };
}

/** The layout `key` names, once ready; asking for it again whenever it is not. */
function useLaidOutMap(universe: Universe, key: string, job: () => MapLayoutJob): MapLayout | undefined {
  const [, showReady] = useReducer((count: number) => count + 1, 0);
  const layout = laidOutMap(universe, key, job);
  useEffect(() => {
    if (layout !== undefined) return;
    let current = true;
    void layOutMap(universe, key, job).then(() => current && showReady());
    return () => {
      current = false;
    };
    // The key names everything the job is made of.
  }, [universe, key, layout]);
  return layout;
}

/** The choices a writer likely makes next from `choice`: the co-mention layer toggled, then the other modes. */
function likelyNextChoices(choice: MapLayoutChoice): MapLayoutChoice[] {
  const otherModes = MAP_MODES.filter((mode) => mode !== choice.mode).map((mode) => ({ ...choice, mode }));
  return choice.mode === "chapters" ? otherModes : [{ ...choice, coMentions: !choice.coMentions }, ...otherModes];
}

/** The job of a choice, given how to make the graph it lays out. */
function layoutJobOf(choice: MapLayoutChoice, chapterGraph: () => ChapterGraph, web: () => ConnectionGraph): MapLayoutJob {
  const { mode, focusId } = choice;
  return mode === "chapters"
    ? chaptersLayoutJob(chapterGraph())
    : webLayoutJob(web(), mode, mode === "focus" ? focusId : undefined);
}
