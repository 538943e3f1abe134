import { useCallback, useMemo, useRef, useState } from "react";
import { watchDictionary } from "../../i18n/watchDictionary";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import type { Universe } from "../universe/model";
import { ChapterDrawing } from "./ChapterDrawing";
import { KeptDrawings } from "./KeptDrawings";
import { chapterKey, entityKey } from "./layoutChapterGraph";
import { MapControls } from "./MapControls";
import { MapDiagnosticsBox, MapEmptyState, MapFocusCard, MapLayingOut } from "./MapOverlays";
import type { DraggedNode, ManualPositions, Point } from "./mapPositions";
import { MAP_HEIGHT, MAP_MODES, MAP_WIDTH, type MapMode } from "./mapSpace";
import { steppedZoom } from "./mapZoom";
import { useMapDrag } from "./useMapDrag";
import { useMapLayouts } from "./useMapLayouts";
import { WebDrawing } from "./WebDrawing";
import "./connection-map.css";

const NO_POSITIONS: ManualPositions = new Map();

/** The connection map of the open universe; nothing while none is open. */
export default function ConnectionMapPage() {
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  return universe === null ? null : <ConnectionMap universe={universe} />;
}

function ConnectionMap({ universe }: { universe: Universe }) {
  const t = watchDictionary();
  const [mode, setMode] = useState<MapMode>("focus");
  const [selectedId, setSelectedId] = useState<string>();
  const [depth, setDepth] = useState(1);
  const [coMentions, setCoMentions] = useState(false);
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState<Point>({ x: 0, y: 0 });
  const [manual, setManual] = useState<ManualPositions>(NO_POSITIONS);
  const [dragged, setDragged] = useState<DraggedNode | null>(null);
  // Read by the pointer handlers between renders.
  const draggedNow = useRef<DraggedNode | null>(null);
  const canvas = useRef<SVGSVGElement>(null);

  const layouts = useMapLayouts(universe, { mode, selectedId, depth, coMentions, hidden });
  const { graph, diagnostics, focusId, shown, nodes, chapterGraph, chapterLayout, layingOut, drawn, layoutKey } = layouts;
  const colours = useMemo(
    () => new Map(universe.categories.map((category) => [category.id, category.color])),
    [universe.categories],
  );
  const looseEnds = useMemo(() => new Set(diagnostics.looseEnds), [diagnostics]);
  const laidOutByKey = useMemo(() => {
    const byKey = new Map<string, Point>();
    for (const node of [...nodes, ...(chapterLayout?.entities ?? [])]) byKey.set(entityKey(node.entityId), node);
    for (const node of chapterLayout?.chapters ?? []) byKey.set(chapterKey(node.chapterId), node);
    return byKey;
  }, [nodes, chapterLayout]);

  const showDragged = (node: DraggedNode | null) => {
    draggedNow.current = node;
    setDragged(node);
  };
  // Every change of what is shown brings the nodes back to their laid-out places.
  const clearManual = () => {
    showDragged(null);
    setManual(NO_POSITIONS);
  };
  const resetting =
    <Value,>(set: (value: Value) => void) =>
    (value: Value) => {
      clearManual();
      set(value);
    };
  // Stable for the memoised nodes; what it calls uses only setters and a ref.
  const select = useCallback((entityId: string) => {
    clearManual();
    setSelectedId(entityId);
    setMode((current) => (current === "world" ? "focus" : current));
  }, []);
  const drag = useMapDrag({
    zoom,
    onSelect: select,
    onPan: (dx, dy) => setPan((current) => ({ x: current.x + dx, y: current.y + dy })),
    onMoveNode: (key, dx, dy) => {
      const current = draggedNow.current;
      const from = current?.key === key ? current.at : (manual.get(key) ?? laidOutByKey.get(key));
      if (from !== undefined) showDragged({ key, at: { x: from.x + dx, y: from.y + dy } });
    },
    onNodeDropped: (key) => {
      const dropped = draggedNow.current;
      showDragged(null);
      if (dropped?.key === key) setManual((current) => new Map(current).set(key, dropped.at));
    },
  });

  const empty = graph.relations.length === 0 && graph.mentions.length === 0;
  const focusNode = mode === "focus" ? nodes.find((node) => node.entityId === focusId) : undefined;
  const categoryName = (categoryId: string) => universe.categories.find((category) => category.id === categoryId)?.name ?? "";

  return (
    <section className="map-page">
      <header className="map-head">
        <div className="map-title">
          <h1>{t.map.title}</h1>
          <div className="map-counts">{t.map.counts(graph.nodes.length, graph.relations.length, graph.mentions.length)}</div>
        </div>
        <div className="map-modes" role="tablist" aria-label={t.map.title}>
          {MAP_MODES.map((each) => (
            <button
              key={each}
              type="button"
              role="tab"
              className={each === mode ? "map-mode active" : "map-mode"}
              aria-selected={each === mode}
              onClick={() => resetting(setMode)(each)}
            >
              {t.map[each]}
            </button>
          ))}
        </div>
      </header>
      <div className="map-body">
        <svg
          ref={canvas}
          className="map-canvas"
          viewBox={`0 0 ${MAP_WIDTH} ${MAP_HEIGHT}`}
          role="img"
          aria-label={t.map.canvasLabel(shown.nodes.length)}
          onPointerDown={drag.startPan}
          onPointerMove={drag.onPointerMove}
          onPointerUp={drag.onPointerUp}
          onPointerCancel={drag.onPointerCancel}
        >
          <g transform={`translate(${pan.x} ${pan.y}) scale(${zoom})`}>
            {/* The chapters drawing names every entity in text of its own, which the engine lays out again
                whenever the drawing is put back: hundreds of milliseconds in one frame for a large web, where a
                fresh drawing comes a part at each frame. */}
            <KeptDrawings universe={universe} drawingKey={layoutKey} keep={mode !== "chapters"}>
              {mode === "chapters" ? (
                chapterLayout &&
                chapterGraph && (
                  <ChapterDrawing
                    layout={chapterLayout}
                    links={chapterGraph.links}
                    manual={manual}
                    dragged={dragged}
                    colours={colours}
                    t={t}
                    canvas={canvas}
                    drag={drag}
                    onDrawn={drawn}
                  />
                )
              ) : (
                <WebDrawing
                  mode={mode}
                  graph={shown}
                  nodes={nodes}
                  manual={manual}
                  dragged={dragged}
                  looseEnds={looseEnds}
                  focusId={focusId}
                  colours={colours}
                  t={t}
                  canvas={canvas}
                  drag={drag}
                  onSelect={select}
                  onDrawn={drawn}
                />
              )}
            </KeptDrawings>
          </g>
        </svg>
        {layingOut && <MapLayingOut t={t} />}
        {empty && <MapEmptyState t={t} />}
        {mode === "world" && !empty && <MapDiagnosticsBox t={t} diagnostics={diagnostics} />}
        {focusNode && (
          <MapFocusCard
            t={t}
            node={focusNode}
            categoryName={categoryName(focusNode.categoryId)}
            onOpen={(entityId) => NavigationRequestStore.getState().requestEntity(entityId)}
          />
        )}
      </div>
      <MapControls
        t={t}
        mode={mode}
        depth={depth}
        coMentions={coMentions}
        coMentionCount={graph.mentions.length}
        categories={universe.categories}
        hidden={hidden}
        onDepth={resetting(setDepth)}
        onToggleCoMentions={() => resetting(setCoMentions)(!coMentions)}
        onToggleCategory={(categoryId) => resetting(setHidden)(toggled(hidden, categoryId))}
        onPressCategory={(categoryId) => layouts.pressed({ hidden: toggled(hidden, categoryId) })}
        onZoom={(direction) => setZoom((current) => steppedZoom(current, direction))}
      />
    </section>
  );
}

/** The hidden categories with `categoryId` shown if it was hidden, hidden if it was shown. */
function toggled(hidden: ReadonlySet<string>, categoryId: string): ReadonlySet<string> {
  const next = new Set(hidden);
  if (!next.delete(categoryId)) next.add(categoryId);
  return next;
}
