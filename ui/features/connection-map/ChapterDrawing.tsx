import { memo, useCallback, useEffect, useMemo, type PointerEvent, type RefObject } from "react";
import type { UiDictionary } from "../../i18n/UiDictionary";
import type { ChapterLink } from "../connection-graph/ConnectionGraph";
import { EdgeLines, type Edge, type PlaceOf } from "./EdgeLines";
import { chapterKey, entityKey } from "./layoutChapterGraph";
import type { LaidOutChapterGraph, LaidOutChapterNode, LaidOutEntityNode } from "./LaidOutNodes";
import { placed, type DraggedNode, type ManualPositions, type Point } from "./mapPositions";
import type { DragTarget, MapDrag } from "./useMapDrag";
import { useDrawingShown } from "./KeptDrawings";
import { inRuns, LINES_PER_STEP, NODES_PER_STEP, useStepsShown } from "./useStepsShown";

export interface ChapterDrawingProps {
  layout: LaidOutChapterGraph;
  links: readonly ChapterLink[];
  manual: ManualPositions;
  dragged: DraggedNode | null;
  colours: ReadonlyMap<string, string>;
  t: UiDictionary;
  canvas: RefObject<SVGSVGElement | null>;
  drag: MapDrag;
  /** Called once a new layout is drawn whole. */
  onDrawn(): void;
}

type Press = (event: PointerEvent, target: DragTarget) => void;

/**
 * The chapters mode: entities linked to the boxes of the chapters that mention them. A new layout is drawn a
 * part at each frame, as the web is; while a node is dragged only the runs that hold it or its lines redraw.
 */
export function ChapterDrawing(props: ChapterDrawingProps) {
  const { layout, links, manual, dragged, colours, t, canvas, drag, onDrawn } = props;
  const laidOut = useMemo(() => {
    const byKey = new Map<string, Point>();
    for (const node of layout.entities) byKey.set(entityKey(node.entityId), node);
    for (const node of layout.chapters) byKey.set(chapterKey(node.chapterId), node);
    return byKey;
  }, [layout]);
  const settledAt = useCallback<PlaceOf>(
    (key) => {
      const node = laidOut.get(key);
      return node && placed(manual, key, node);
    },
    [laidOut, manual],
  );
  const liveAt: PlaceOf = (key) => {
    const node = laidOut.get(key);
    return node && placed(manual, key, node, dragged);
  };
  const linkRuns = useMemo(
    () =>
      inRuns(
        links.map((link) => ({ sourceId: entityKey(link.entityId), targetId: chapterKey(link.chapterId) })),
        LINES_PER_STEP,
      ),
    [links],
  );
  const entityRuns = useMemo(() => inRuns(layout.entities, NODES_PER_STEP), [layout.entities]);
  const runSteps = entityRuns.length;
  // Dashed and long, the links are the dearest to paint, and each step repaints all that is shown: they come as
  // a last step of their own, so that a new drawing paints them once, or with the rest of a small drawing.
  const steps = runSteps > 1 && linkRuns.length > 0 ? runSteps + 1 : runSteps;
  const step = useStepsShown(layout, steps);
  const whole = step === steps;
  const onTheScreen = useDrawingShown();
  useEffect(() => {
    if (whole && onTheScreen) onDrawn();
  }, [whole, onTheScreen, layout, onDrawn]);
  const linkRunsShown = step === steps ? linkRuns : [];
  // Kept in their places, the runs that hold the dragged node follow it and the others stay as they are.
  const draggedKey = dragged?.key;
  const linkPlaces = (run: readonly Edge[]) =>
    run.some((edge) => edge.sourceId === draggedKey || edge.targetId === draggedKey) ? liveAt : settledAt;
  const entityPlaces = (run: readonly LaidOutEntityNode[]) =>
    run.some((node) => entityKey(node.entityId) === draggedKey) ? liveAt : settledAt;
  const press = useCallback<Press>((event, target) => drag.startNodeDrag(event, canvas.current, target), [drag, canvas]);
  const entityRunsShown = entityRuns.slice(0, step);
  return (
    <>
      <g className="map-mentions">
        {linkRunsShown.map((run, index) => (
          <EdgeLines key={index} edges={run} placeOf={linkPlaces(run)} />
        ))}
      </g>
      <g className="map-nodes">
        {layout.chapters.map((chapter) => (
          <ChapterBox
            key={chapter.chapterId}
            chapter={chapter}
            at={liveAt(chapterKey(chapter.chapterId))!}
            tooltip={t.map.chapterLabel(chapter.title, chapter.entityCount)}
            onPress={press}
          />
        ))}
        {entityRunsShown.map((run, index) => (
          <EntityDiscs key={index} nodes={run} placeOf={entityPlaces(run)} colours={colours} t={t} onPress={press} />
        ))}
      </g>
      <g className="map-labels">
        {layout.chapters.map((chapter) => {
          const at = liveAt(chapterKey(chapter.chapterId))!;
          return (
            <text key={chapter.chapterId} className="map-chapter-label" x={at.x} y={at.y + 3}>
              {chapter.label}
            </text>
          );
        })}
        {entityRunsShown.map((run, index) => (
          <EntityNames key={index} nodes={run} placeOf={entityPlaces(run)} />
        ))}
      </g>
    </>
  );
}

interface EntityRunProps {
  nodes: readonly LaidOutEntityNode[];
  placeOf: PlaceOf;
}

interface EntityDiscsProps extends EntityRunProps {
  colours: ReadonlyMap<string, string>;
  t: UiDictionary;
  onPress: Press;
}

const EntityDiscs = memo(function EntityDiscs({ nodes, placeOf, colours, t, onPress }: EntityDiscsProps) {
  return (
    <g>
      {nodes.map((node) => (
        <EntityDisc
          key={node.entityId}
          node={node}
          at={placeOf(entityKey(node.entityId))!}
          colour={colours.get(node.categoryId)}
          tooltip={t.map.nodeLabel(node.name, node.mentions)}
          onPress={onPress}
        />
      ))}
    </g>
  );
});

interface EntityDiscProps {
  node: LaidOutEntityNode;
  at: Point;
  colour: string | undefined;
  tooltip: string;
  onPress: Press;
}

const EntityDisc = memo(function EntityDisc({ node, at, colour, tooltip, onPress }: EntityDiscProps) {
  return (
    <g
      className="map-node"
      transform={`translate(${at.x} ${at.y})`}
      data-entity-id={node.entityId}
      onPointerDown={(event) => onPress(event, { kind: "node", key: entityKey(node.entityId), entityId: node.entityId })}
    >
      <title>{tooltip}</title>
      <circle className="map-disc" r={node.r} style={colour === undefined ? undefined : { fill: colour }} />
    </g>
  );
});

const EntityNames = memo(function EntityNames({ nodes, placeOf }: EntityRunProps) {
  return (
    <g>
      {nodes.map((node) => {
        const at = placeOf(entityKey(node.entityId))!;
        return (
          <text key={node.entityId} className="map-node-label outside" x={at.x} y={at.y + node.r + 12}>
            {node.name}
          </text>
        );
      })}
    </g>
  );
});

interface ChapterBoxProps {
  chapter: LaidOutChapterNode;
  at: Point;
  tooltip: string;
  onPress: Press;
}

const ChapterBox = memo(function ChapterBox({ chapter, at, tooltip, onPress }: ChapterBoxProps) {
  return (
    <rect
      className="map-chapter"
      x={at.x - chapter.w / 2}
      y={at.y - chapter.h / 2}
      width={chapter.w}
      height={chapter.h}
      rx={5}
      onPointerDown={(event) => onPress(event, { kind: "node", key: chapterKey(chapter.chapterId) })}
    >
      <title>{tooltip}</title>
    </rect>
  );
});
