/** A point of the drawing space. */
export interface Point {
  x: number;
  y: number;
}

/** Positions the user dragged nodes to, by "e:" + entity id or "c:" + chapter id. */
export type ManualPositions = ReadonlyMap<string, Point>;

/** Where a node is drawn: its manual position, else its laid-out one. */
export function placed(manual: ManualPositions, key: string, laidOut: Point): Point {
  return manual.get(key) ?? laidOut;
}
