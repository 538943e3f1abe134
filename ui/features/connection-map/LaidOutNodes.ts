import type { ChapterNode, GraphNode } from "../connection-graph/ConnectionGraph";

/** An entity node with its radius and centre in the drawing space. */
export interface LaidOutEntityNode extends GraphNode {
  r: number;
  x: number;
  y: number;
}

/** A chapter box with its shown label, its size and centre; `r` is its collision radius. */
export interface LaidOutChapterNode extends ChapterNode {
  label: string;
  w: number;
  h: number;
  r: number;
  x: number;
  y: number;
}

export interface LaidOutChapterGraph {
  entities: LaidOutEntityNode[];
  chapters: LaidOutChapterNode[];
}
