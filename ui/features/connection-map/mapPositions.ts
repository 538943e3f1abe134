/** A point of the drawing space. */
export interface Point {
  x: number;
  y: number;
}

/** Positions the user dragged nodes to, by "e:" + entity id or "c:" + chapter id. */
export type ManualPositions = ReadonlyMap<string, Point>;

/** The node being dragged and where it is now; it joins the manual positions when dropped. */
export interface DraggedNode {
  key: string;
  at: Point;
}

/** Where a node is drawn: where it is being dragged, else its manual position, else its laid-out one. */
export function placed(manual: ManualPositions, key: string, laidOut: Point, dragged?: DraggedNode | null): Point {
  return dragged?.key === key ? dragged.at : (manual.get(key) ?? laidOut);
}
