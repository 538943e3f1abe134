/** An inclusive pair [start, end] of character positions in a searched field. */
export type MatchRange = [start: number, end: number];
