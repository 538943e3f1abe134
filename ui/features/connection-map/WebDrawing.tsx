import { memo, useCallback, useEffect, useMemo, type KeyboardEvent, type PointerEvent, type RefObject } from "react";
import { pairKey } from "../connection-graph/pairKey";
import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { UiDictionary } from "../../i18n/UiDictionary";
import { EdgeLines, EdgePath, type Edge, type PlaceOf } from "./EdgeLines";
import { entityKey } from "./layoutChapterGraph";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { placed, type DraggedNode, type ManualPositions, type Point } from "./mapPositions";
import type { MapDrag } from "./useMapDrag";
import { useDrawingShown } from "./KeptDrawings";
import { inRuns, LINES_PER_STEP, NODES_PER_STEP, useStepsShown } from "./useStepsShown";

export interface WebDrawingProps {
  mode: "focus" | "world";
  graph: ConnectionGraph;
  nodes: readonly LaidOutEntityNode[];
  manual: ManualPositions;
  dragged: DraggedNode | null;
  looseEnds: ReadonlySet<string>;
  focusId: string | undefined;
  colours: ReadonlyMap<string, string>;
  t: UiDictionary;
  canvas: RefObject<SVGSVGElement | null>;
  drag: MapDrag;
  onSelect(entityId: string): void;
  /** Called once a new layout is drawn whole. */
  onDrawn(): void;
}

/**
 * The entity web of the focus and world modes: lines, discs and, in focus mode, names and relation labels.
 * While a node is dragged only it and its lines redraw: everything else keeps the positions it had when the
 * drag began, so a pointer move costs the same in a web of eight entries or eight hundred. A new layout is drawn
 * a part at each frame.
 */
export const WebDrawing = memo(function WebDrawing(props: WebDrawingProps) {
  const { graph, nodes, manual, dragged, drag, canvas, onSelect, onDrawn } = props;
  const laidOut = useMemo(() => new Map(nodes.map((node) => [node.entityId, node])), [nodes]);
  const draggedId = dragged === null ? undefined : nodes.find((node) => entityKey(node.entityId) === dragged.key)?.entityId;
  const settledAt = useCallback<PlaceOf>(
    (entityId) => {
      const node = laidOut.get(entityId);
      return node && placed(manual, entityKey(entityId), node);
    },
    [laidOut, manual],
  );
  const liveAt: PlaceOf = (entityId) => {
    const node = laidOut.get(entityId);
    return node && placed(manual, entityKey(entityId), node, dragged);
  };
  const mentions = useSplitByEnd(graph.mentions, draggedId);
  const relations = useSplitByEnd(graph.relations, draggedId);
  const settledNodes = useMemo(() => nodes.filter((node) => node.entityId !== draggedId), [nodes, draggedId]);
  const mentionRuns = useMemo(() => inRuns(mentions.settled, LINES_PER_STEP), [mentions.settled]);
  const relationRuns = useMemo(() => inRuns(relations.settled, LINES_PER_STEP), [relations.settled]);
  const nodeRuns = useMemo(() => inRuns(settledNodes, NODES_PER_STEP), [settledNodes]);
  const runSteps = Math.max(relationRuns.length, nodeRuns.length);
  // Dashed and crossing the whole canvas, co-mention lines are the dearest to paint, and each step repaints all
  // that is shown: they come as a last step of their own, so that a new drawing paints them once, or with the
  // rest of a drawing small enough for one step.
  const steps = runSteps > 1 && mentionRuns.length > 0 ? runSteps + 1 : runSteps;
  const step = useStepsShown(nodes, steps);
  const whole = step === steps;
  const onTheScreen = useDrawingShown();
  useEffect(() => {
    if (whole && onTheScreen) onDrawn();
  }, [whole, onTheScreen, nodes, onDrawn]);
  const mentionRunsShown = step === steps ? mentionRuns : [];
  const draggedNode = draggedId === undefined ? undefined : laidOut.get(draggedId);
  const press = useCallback(
    (event: PointerEvent, entityId: string) =>
      drag.startNodeDrag(event, canvas.current, { kind: "node", key: entityKey(entityId), entityId }),
    [drag, canvas],
  );
  const focusMode = props.mode === "focus";
  const { looseEnds, focusId, colours, t } = props;
  const nodeProps = useCallback(
    (node: LaidOutEntityNode) => ({
      node,
      loose: looseEnds.has(node.entityId),
      selected: focusMode && node.entityId === focusId,
      colour: colours.get(node.categoryId),
      label: t.map.nodeLabel(node.name, node.mentions),
      onPress: press,
      onSelect,
    }),
    [looseEnds, focusMode, focusId, colours, t, press, onSelect],
  );
  return (
    <>
      <g className="map-mentions">
        {mentionRunsShown.map((run, index) => (
          <EdgeLines key={index} edges={run} placeOf={settledAt} />
        ))}
        <EdgeLines edges={mentions.moving} placeOf={liveAt} />
      </g>
      <g className="map-relations">
        {relationRuns.slice(0, step).map((run, index) => (
          <EdgePath key={index} edges={run} placeOf={settledAt} />
        ))}
        <EdgePath edges={relations.moving} placeOf={liveAt} />
      </g>
      <g className="map-nodes">
        {nodeRuns.slice(0, step).map((run, index) => (
          <SettledNodes key={index} nodes={run} placeOf={settledAt} nodeProps={nodeProps} />
        ))}
        {draggedNode && <EntityNode {...nodeProps(draggedNode)} at={liveAt(draggedNode.entityId)!} />}
      </g>
      {focusMode && (
        <g className="map-labels">
          {graph.relations.map((edge) => {
            const [from, to] = [liveAt(edge.sourceId), liveAt(edge.targetId)];
            if (!from || !to) return null;
            const key = pairKey(edge.sourceId, edge.targetId);
            return [
              <RelationLabel key={`${key}-source`} text={edge.sourceLabel} from={from} to={to} share={0.28} />,
              edge.targetLabel ? (
                <RelationLabel key={`${key}-target`} text={edge.targetLabel} from={from} to={to} share={0.72} />
              ) : null,
            ];
          })}
          {nodes.map((node) => {
            const { x, y } = liveAt(node.entityId)!;
            const fontSize = Math.max(9, Math.min(12, 0.4 * node.r));
            return (
              <text key={node.entityId} className="map-node-label" x={x} y={y + (node.r > 22 ? 4 : 3)} fontSize={fontSize}>
                {node.name}
              </text>
            );
          })}
        </g>
      )}
    </>
  );
});

/** The edges that touch the dragged entity and the others. */
function useSplitByEnd<E extends Edge>(edges: readonly E[], draggedId: string | undefined) {
  return useMemo(() => {
    const touches = (edge: E) => edge.sourceId === draggedId || edge.targetId === draggedId;
    return draggedId === undefined
      ? { settled: edges, moving: [] }
      : { settled: edges.filter((edge) => !touches(edge)), moving: edges.filter(touches) };
  }, [edges, draggedId]);
}

interface SettledNodesProps {
  nodes: readonly LaidOutEntityNode[];
  placeOf: PlaceOf;
  nodeProps(node: LaidOutEntityNode): Omit<EntityNodeProps, "at">;
}

// Redrawn when the web, the settled positions or the look of the nodes change, not at each move of a drag.
const SettledNodes = memo(function SettledNodes({ nodes, placeOf, nodeProps }: SettledNodesProps) {
  return (
    <g>
      {nodes.map((node) => (
        <EntityNode key={node.entityId} {...nodeProps(node)} at={placeOf(node.entityId)!} />
      ))}
    </g>
  );
});

interface EntityNodeProps {
  node: LaidOutEntityNode;
  at: Point;
  loose: boolean;
  selected: boolean;
  colour: string | undefined;
  label: string;
  onPress(event: PointerEvent, entityId: string): void;
  onSelect(entityId: string): void;
}

const EntityNode = memo(function EntityNode(props: EntityNodeProps) {
  const { node, at, loose, selected, colour, label, onPress, onSelect } = props;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    onSelect(node.entityId);
  };
  return (
    <g
      className="map-node"
      transform={`translate(${at.x} ${at.y})`}
      tabIndex={0}
      role="button"
      aria-label={label}
      data-entity-id={node.entityId}
      onPointerDown={(event) => onPress(event, node.entityId)}
      onKeyDown={onKeyDown}
    >
      {loose && <circle className="map-loose" r={node.r + 10} />}
      {selected && <circle className="map-selected" r={node.r + 7} />}
      <circle className="map-disc" r={node.r} style={colour === undefined ? undefined : { fill: colour }} />
    </g>
  );
});

function RelationLabel({ text, from, to, share }: { text: string; from: Point; to: Point; share: number }) {
  return (
    <text className="map-relation-label" x={from.x + (to.x - from.x) * share} y={from.y + (to.y - from.y) * share}>
      {text}
    </text>
  );
}
