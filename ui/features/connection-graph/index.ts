export { articulationPoints } from "./articulationPoints";
export { buildAdjacency } from "./buildAdjacency";
export { buildChapterGraph } from "./buildChapterGraph";
export { buildConnectionGraph } from "./buildConnectionGraph";
export type {
  Adjacency,
  ChapterGraph,
  ChapterLink,
  ChapterNode,
  CoMentionEdge,
  ConnectionGraph,
  GraphDiagnostics,
  GraphNode,
  RelationEdge,
} from "./ConnectionGraph";
export { focusSubgraph } from "./focusSubgraph";
export { graphDiagnostics } from "./graphDiagnostics";
export { pairKey } from "./pairKey";
