import type { ChapterGraph } from "../connection-graph/ConnectionGraph";
import { fitChapterLabel } from "./fitChapterLabel";
import type { LaidOutChapterGraph, LaidOutChapterNode, LaidOutEntityNode } from "./LaidOutNodes";
import { MAP_CENTRE, MAP_WIDTH } from "./mapSpace";
import { allAtOnce, type InSlices } from "./inSlices";
import { around, forceLayoutInSlices, type LayoutLink } from "./runForceLayout";

const CHAPTER_BOX_HEIGHT = 22;
const LINK_FORCA = 0.6;

/** Node keys of the chapters layout, so that an entity and a chapter never share one. */
export const entityKey = (entityId: string) => `e:${entityId}`;
export const chapterKey = (chapterId: string) => `c:${chapterId}`;

export type FitLabel = (title: string) => { label: string; w: number };

/**
 * Lays out entities and the chapter boxes they are linked to, chapters spread from left to right. `fitLabel`
 * sizes the boxes; a worker, which has not the page's fonts, is given the page's measures.
 */
export function layoutChapterGraph(
  graph: ChapterGraph,
  random: () => number = Math.random,
  fitLabel: FitLabel = fitChapterLabel,
): LaidOutChapterGraph {
  return allAtOnce(chapterGraphLayoutInSlices(graph, random, fitLabel));
}

/** layoutChapterGraph a few ticks at a time. */
export function* chapterGraphLayoutInSlices(
  graph: ChapterGraph,
  random: () => number,
  fitLabel: FitLabel,
): InSlices<LaidOutChapterGraph> {
  if (graph.entities.length === 0 && graph.chapters.length === 0) return { entities: [], chapters: [] };
  const entities: LaidOutEntityNode[] = graph.entities.map((node) => ({
    ...node,
    r: 7 + Math.min(10, 2 * Math.sqrt(node.mentions)),
    x: around(MAP_CENTRE.x, 150, random),
    y: around(MAP_CENTRE.y, 150, random),
  }));
  const chapters: LaidOutChapterNode[] = graph.chapters.map((chapter, index) => {
    const { label, w } = fitLabel(chapter.title);
    return {
      ...chapter,
      label,
      w,
      h: CHAPTER_BOX_HEIGHT,
      r: Math.hypot(w, CHAPTER_BOX_HEIGHT) / 2,
      x: ((index + 1) / (graph.chapters.length + 1)) * MAP_WIDTH,
      y: around(MAP_CENTRE.y, 60, random),
    };
  });
  const keys = new Set([
    ...entities.map((node) => entityKey(node.entityId)),
    ...chapters.map((node) => chapterKey(node.chapterId)),
  ]);
  const links: LayoutLink[] = graph.links
    .map((link) => ({ source: entityKey(link.entityId), target: chapterKey(link.chapterId), forca: LINK_FORCA }))
    .filter((link) => keys.has(link.source) && keys.has(link.target));
  yield* forceLayoutInSlices<LaidOutEntityNode | LaidOutChapterNode>([...entities, ...chapters], links, {
    charge: -150,
    key: (node) => ("chapterId" in node ? chapterKey(node.chapterId) : entityKey(node.entityId)),
    distance: () => 80,
    strength: (link) => link.forca,
  });
  return { entities, chapters };
}
