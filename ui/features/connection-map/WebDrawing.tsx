import { memo, useCallback, type KeyboardEvent, type PointerEvent, type RefObject } from "react";
import { pairKey } from "../connection-graph/pairKey";
import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { UiDictionary } from "../../i18n/UiDictionary";
import { EdgeLine } from "./EdgeLine";
import { entityKey } from "./layoutChapterGraph";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { placed, type ManualPositions, type Point } from "./mapPositions";
import type { MapDrag } from "./useMapDrag";

export interface WebDrawingProps {
  mode: "focus" | "world";
  graph: ConnectionGraph;
  nodes: readonly LaidOutEntityNode[];
  manual: ManualPositions;
  looseEnds: ReadonlySet<string>;
  focusId: string | undefined;
  colours: ReadonlyMap<string, string>;
  t: UiDictionary;
  canvas: RefObject<SVGSVGElement | null>;
  drag: MapDrag;
  onSelect(entityId: string): void;
}

/** The entity web of the focus and world modes: lines, discs and, in focus mode, names and relation labels. */
export function WebDrawing(props: WebDrawingProps) {
  const { graph, nodes, manual, drag, canvas, onSelect } = props;
  const laidOut = new Map(nodes.map((node) => [node.entityId, node]));
  const at = (entityId: string): Point | undefined => {
    const node = laidOut.get(entityId);
    return node === undefined ? undefined : placed(manual, entityKey(entityId), node);
  };
  const lines = (edges: readonly { sourceId: string; targetId: string }[]) =>
    edges.map((edge) => {
      const [from, to] = [at(edge.sourceId), at(edge.targetId)];
      return from && to && <EdgeLine key={pairKey(edge.sourceId, edge.targetId)} from={from} to={to} />;
    });
  const press = useCallback(
    (event: PointerEvent, entityId: string) =>
      drag.startNodeDrag(event, canvas.current, { kind: "node", key: entityKey(entityId), entityId }),
    [drag, canvas],
  );
  const focusMode = props.mode === "focus";
  return (
    <>
      <g className="map-mentions">{lines(graph.mentions)}</g>
      <g className="map-relations">{lines(graph.relations)}</g>
      <g className="map-nodes">
        {nodes.map((node) => (
          <EntityNode
            key={node.entityId}
            node={node}
            at={placed(manual, entityKey(node.entityId), node)}
            loose={props.looseEnds.has(node.entityId)}
            selected={focusMode && node.entityId === props.focusId}
            colour={props.colours.get(node.categoryId)}
            label={props.t.map.nodeLabel(node.name, node.mentions)}
            onPress={press}
            onSelect={onSelect}
          />
        ))}
      </g>
      {focusMode && (
        <g className="map-labels">
          {graph.relations.map((edge) => {
            const [from, to] = [at(edge.sourceId), at(edge.targetId)];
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
            const { x, y } = placed(manual, entityKey(node.entityId), node);
            const fontSize = Math.max(9, Math.min(12, 0.4 * node.r));
            return (
              <text
                key={node.entityId}
                className="map-node-label"
                x={x}
                y={y + (node.r > 22 ? 4 : 3)}
                fontSize={fontSize}
              >
                {node.name}
              </text>
            );
          })}
        </g>
      )}
    </>
  );
}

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
