import { useMemo, useRef, type PointerEvent as ReactPointerEvent } from "react";
import { nodeDelta, panDelta } from "./pointerToDrawing";

/** What a press on the canvas grabbed: a node (by its manual-position key) or the background. */
export type DragTarget = { kind: "node"; key: string; entityId?: string } | { kind: "pan" };

interface Drag {
  target: DragTarget;
  pointerId: number;
  lastX: number;
  lastY: number;
  moved: boolean;
  canvasWidth: number;
  canvasHeight: number;
}

export interface MapDragActions {
  zoom: number;
  /** Moves a node by a distance in the zoomed group's units. */
  onMoveNode(key: string, dx: number, dy: number): void;
  /** The node drag that moved `key` has ended, by release or cancel. */
  onNodeDropped(key: string): void;
  /** Moves the whole drawing by a distance in drawing units. */
  onPan(dx: number, dy: number): void;
  /** A press and release on an entity without movement. */
  onSelect(entityId: string): void;
}

/**
 * Pointer handling of the canvas: a press on a node drags it, a press elsewhere pans; a press on an entity
 * that ends without movement is a click. The canvas captures the pointer, so the drag goes on outside it.
 * The handlers stay the same across renders, so memoised nodes need not redraw.
 */
export function useMapDrag(actions: MapDragActions) {
  const drag = useRef<Drag | null>(null);
  const latest = useRef(actions);
  latest.current = actions;

  return useMemo(() => {
    const start = (event: ReactPointerEvent, canvas: SVGSVGElement | null, target: DragTarget) => {
      if (canvas === null || event.button !== 0) return;
      const box = canvas.getBoundingClientRect();
      canvas.setPointerCapture(event.pointerId);
      drag.current = {
        target,
        pointerId: event.pointerId,
        lastX: event.clientX,
        lastY: event.clientY,
        moved: false,
        canvasWidth: box.width,
        canvasHeight: box.height,
      };
    };

    const onPointerMove = (event: ReactPointerEvent) => {
      const current = drag.current;
      if (current === null || event.pointerId !== current.pointerId) return;
      const move = {
        dx: event.clientX - current.lastX,
        dy: event.clientY - current.lastY,
        canvasWidth: current.canvasWidth,
        canvasHeight: current.canvasHeight,
      };
      if (move.dx === 0 && move.dy === 0) return;
      current.lastX = event.clientX;
      current.lastY = event.clientY;
      current.moved = true;
      if (current.target.kind === "node") {
        const delta = nodeDelta(move, latest.current.zoom);
        latest.current.onMoveNode(current.target.key, delta.dx, delta.dy);
      } else {
        const delta = panDelta(move);
        latest.current.onPan(delta.dx, delta.dy);
      }
    };

    const end = (event: ReactPointerEvent, released: boolean) => {
      const current = drag.current;
      if (current === null || event.pointerId !== current.pointerId) return;
      drag.current = null;
      const { target } = current;
      if (current.moved && target.kind === "node") latest.current.onNodeDropped(target.key);
      if (released && !current.moved && target.kind === "node" && target.entityId !== undefined) {
        latest.current.onSelect(target.entityId);
      }
    };

    return {
      startPan: (event: ReactPointerEvent<SVGSVGElement>) => start(event, event.currentTarget, { kind: "pan" }),
      startNodeDrag: (event: ReactPointerEvent, canvas: SVGSVGElement | null, target: DragTarget) => {
        event.stopPropagation();
        start(event, canvas, target);
      },
      onPointerMove,
      onPointerUp: (event: ReactPointerEvent) => end(event, true),
      onPointerCancel: (event: ReactPointerEvent) => end(event, false),
    };
  }, []);
}

export type MapDrag = ReturnType<typeof useMapDrag>;
