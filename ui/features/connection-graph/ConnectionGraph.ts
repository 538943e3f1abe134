/** One entity of the web. */
export interface GraphNode {
  entityId: string;
  name: string;
  categoryId: string;
  /** Mentioning top-level blocks, in chapters and entity descriptions. */
  mentions: number;
}

/** The relations between one unordered pair of entities, as one edge. */
export interface RelationEdge {
  /** The entity whose relation was met first. */
  sourceId: string;
  targetId: string;
  sourceLabel: string;
  /** The label of the target's relation back to the source, when it declares one. */
  targetLabel?: string;
}

/** Two entities mentioned in the same chapters. */
export interface CoMentionEdge {
  /** The smaller of the two ids in plain string order. */
  sourceId: string;
  targetId: string;
  /** At least 1. */
  sharedChapters: number;
}

/** A universe's entities joined by relations and co-mentions; the two edge lists are independent. */
export interface ConnectionGraph {
  nodes: GraphNode[];
  relations: RelationEdge[];
  mentions: CoMentionEdge[];
}

/** Every node's neighbours, one entry per node in node order. */
export type Adjacency = Map<string, Set<string>>;

export interface GraphDiagnostics {
  /** Nodes without a neighbour, in node order. */
  looseEnds: string[];
  /** Connected groups of 3 or more nodes, largest first. */
  clusters: string[][];
  /** Cut vertices, in the order the search finds them. */
  bridges: string[];
}

export interface ChapterNode {
  chapterId: string;
  /** As lists show it: "(sem título)" when the chapter has no title. */
  title: string;
  /** Position in reading order, from 0. */
  order: number;
  /** Number of links to this chapter. */
  entityCount: number;
}

export interface ChapterLink {
  entityId: string;
  chapterId: string;
}

/** Entities joined to the chapters that mention them. */
export interface ChapterGraph {
  /** Every entity, also those no chapter mentions. */
  entities: GraphNode[];
  /** In reading order. */
  chapters: ChapterNode[];
  links: ChapterLink[];
}
