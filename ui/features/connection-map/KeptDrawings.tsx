import { createContext, useContext, useLayoutEffect, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";

// How many drawings stay whole for a switch back: each is a few thousand elements of a large web.
const KEPT_DRAWINGS = 4;
const SVG = "http://www.w3.org/2000/svg";

interface KeptDrawing {
  key: string;
  /** The group the drawing lives in: in the canvas while shown, out of the document otherwise. */
  group: SVGGElement;
  /** What it drew when last shown. */
  drawing: ReactNode;
  /** When it was last shown, in switches: the one shown longest ago is dropped first. */
  shownAt: number;
  /** Whether it stays once another is shown. */
  kept: boolean;
}

const DrawingShown = createContext(true);

/** Whether the drawing around the caller is the one on the screen; a drawing never kept is. */
export const useDrawingShown = () => useContext(DrawingShown);

export interface KeptDrawingsProps {
  /** The drawings kept belong to one universe: another one drops them. */
  universe: object;
  /** Names what `children` draws: the layout it shows. */
  drawingKey: string;
  /**
   * Whether to keep this drawing for a switch back; one not kept is drawn afresh, a part at each frame. Must be
   * the same whenever `drawingKey` is.
   */
  keep: boolean;
  children: ReactNode;
}

/**
 * The drawing of the layout shown, and those of the last few layouts shown before, each kept whole in a group
 * of its own that is out of the document while another is shown. Drawing a web of thousands of discs and lines
 * takes many frames; a switch back to a kept one only puts its group back. A drawing out of the document stays
 * as it was last shown, and `useDrawingShown` tells it to do no work meanwhile.
 */
export function KeptDrawings({ universe, drawingKey, keep, children }: KeptDrawingsProps) {
  const kept = useRef<{ universe: object; drawings: KeptDrawing[]; switches: number }>({
    universe,
    drawings: [],
    switches: 0,
  });
  const host = useRef<SVGGElement>(null);
  if (kept.current.universe !== universe) kept.current = { universe, drawings: [], switches: 0 };
  const current = kept.current;
  const staying = current.drawings.filter((drawing) => drawing.kept || drawing.key === drawingKey);
  let shown = staying.find((drawing) => drawing.key === drawingKey);
  if (shown === undefined) {
    shown = { key: drawingKey, group: drawingGroup(), drawing: children, shownAt: 0, kept: keep };
    const byRecency = [...staying].sort((a, b) => b.shownAt - a.shownAt).slice(0, KEPT_DRAWINGS - 1);
    current.drawings = [...staying.filter((drawing) => byRecency.includes(drawing)), shown];
  } else current.drawings = staying;
  if (shown.shownAt !== current.switches) shown.shownAt = ++current.switches;
  shown.drawing = children;
  const group = shown.group;
  useLayoutEffect(() => {
    if (host.current !== null && host.current.firstChild !== group) host.current.replaceChildren(group);
  });
  return (
    <>
      <g ref={host} />
      {current.drawings.map(({ key, group, drawing }) => (
        <DrawingShown.Provider key={key} value={key === drawingKey}>
          {createPortal(drawing, group)}
        </DrawingShown.Provider>
      ))}
    </>
  );
}

/**
 * A group for a kept drawing. React listens for every event kind on a group it draws into, and when an element
 * with a wheel listener enters the document the engine works out the region such elements cover, which over a
 * web of thousands of elements held that frame 110-140 ms. Nothing on the map takes wheel events, so the group
 * takes no wheel listener.
 */
function drawingGroup(): SVGGElement {
  const group = document.createElementNS(SVG, "g");
  const listen = group.addEventListener.bind(group);
  group.addEventListener = (
    type: string,
    listener: EventListenerOrEventListenerObject,
    options?: boolean | AddEventListenerOptions,
  ) => {
    if (type !== "wheel") listen(type, listener, options);
  };
  return group;
}
