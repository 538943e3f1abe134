import { memo, useCallback, type PointerEvent, type RefObject } from "react";
import type { UiDictionary } from "../../i18n/UiDictionary";
import type { ChapterLink } from "../connection-graph/ConnectionGraph";
import { EdgeLine } from "./EdgeLine";
import { chapterKey, entityKey } from "./layoutChapterGraph";
import type { LaidOutChapterGraph, LaidOutChapterNode } from "./LaidOutNodes";
import { placed, type DraggedNode, type ManualPositions, type Point } from "./mapPositions";
import type { DragTarget, MapDrag } from "./useMapDrag";

export interface ChapterDrawingProps {
  layout: LaidOutChapterGraph;
  links: readonly ChapterLink[];
  manual: ManualPositions;
  dragged: DraggedNode | null;
  colours: ReadonlyMap<string, string>;
  t: UiDictionary;
  canvas: RefObject<SVGSVGElement | null>;
  drag: MapDrag;
}

/** The chapters mode: entities linked to the boxes of the chapters that mention them. */
export function ChapterDrawing({ layout, links, manual, dragged, colours, t, canvas, drag }: ChapterDrawingProps) {
  const positions = new Map<string, Point>();
  const place = (key: string, node: Point) => positions.set(key, placed(manual, key, node, dragged));
  for (const node of layout.entities) place(entityKey(node.entityId), node);
  for (const node of layout.chapters) place(chapterKey(node.chapterId), node);
  const press = useCallback(
    (event: PointerEvent, target: DragTarget) => drag.startNodeDrag(event, canvas.current, target),
    [drag, canvas],
  );
  return (
    <>
      <g className="map-mentions">
        {links.map((link) => {
          const [from, to] = [positions.get(entityKey(link.entityId)), positions.get(chapterKey(link.chapterId))];
          return from && to && <EdgeLine key={`${link.entityId}\u0000${link.chapterId}`} from={from} to={to} />;
        })}
      </g>
      <g className="map-nodes">
        {layout.chapters.map((chapter) => (
          <ChapterBox
            key={chapter.chapterId}
            chapter={chapter}
            at={positions.get(chapterKey(chapter.chapterId))!}
            tooltip={t.map.chapterLabel(chapter.title, chapter.entityCount)}
            onPress={press}
          />
        ))}
        {layout.entities.map((node) => {
          const at = positions.get(entityKey(node.entityId))!;
          const colour = colours.get(node.categoryId);
          const target: DragTarget = { kind: "node", key: entityKey(node.entityId), entityId: node.entityId };
          return (
            <g
              key={node.entityId}
              className="map-node"
              transform={`translate(${at.x} ${at.y})`}
              data-entity-id={node.entityId}
              onPointerDown={(event) => press(event, target)}
            >
              <title>{t.map.nodeLabel(node.name, node.mentions)}</title>
              <circle className="map-disc" r={node.r} style={colour === undefined ? undefined : { fill: colour }} />
            </g>
          );
        })}
      </g>
      <g className="map-labels">
        {layout.chapters.map((chapter) => {
          const at = positions.get(chapterKey(chapter.chapterId))!;
          return (
            <text key={chapter.chapterId} className="map-chapter-label" x={at.x} y={at.y + 3}>
              {chapter.label}
            </text>
          );
        })}
        {layout.entities.map((node) => {
          const at = positions.get(entityKey(node.entityId))!;
          return (
            <text key={node.entityId} className="map-node-label outside" x={at.x} y={at.y + node.r + 12}>
              {node.name}
            </text>
          );
        })}
      </g>
    </>
  );
}

interface ChapterBoxProps {
  chapter: LaidOutChapterNode;
  at: Point;
  tooltip: string;
  onPress(event: PointerEvent, target: DragTarget): void;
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
