import type { ChapterGraph, ConnectionGraph } from "../connection-graph/ConnectionGraph";
import { focusSubgraph } from "../connection-graph/focusSubgraph";
import type { Category } from "../universe/model";
import type { MapMode } from "./mapSpace";

const EMPTY_GRAPH: ConnectionGraph = { nodes: [], relations: [], mentions: [] };

/** The web without the entities of hidden categories and the edges that lose an end. */
export function withoutHiddenCategories(graph: ConnectionGraph, hidden: ReadonlySet<string>): ConnectionGraph {
  if (hidden.size === 0) return graph;
  const nodes = graph.nodes.filter((node) => !hidden.has(node.categoryId));
  const kept = new Set(nodes.map((node) => node.entityId));
  const bothKept = (edge: { sourceId: string; targetId: string }) => kept.has(edge.sourceId) && kept.has(edge.targetId);
  return { nodes, relations: graph.relations.filter(bothKept), mentions: graph.mentions.filter(bothKept) };
}

export interface ShownGraphChoice {
  mode: MapMode;
  /** The focus entity, when there is one. */
  focusId: string | undefined;
  depth: number;
  coMentions: boolean;
}

/** What the entity layout of a mode draws from the (already filtered) web. */
export function shownConnectionGraph(filtered: ConnectionGraph, choice: ShownGraphChoice): ConnectionGraph {
  switch (choice.mode) {
    case "chapters":
      return EMPTY_GRAPH;
    case "world":
      return choice.coMentions ? filtered : { ...filtered, mentions: [] };
    case "focus":
      return choice.focusId === undefined
        ? EMPTY_GRAPH
        : focusSubgraph(filtered, choice.focusId, choice.depth, choice.coMentions);
  }
}

/** The chapter graph without the entities of hidden categories; each chapter counts its remaining links. */
export function chapterGraphWithoutHiddenCategories(graph: ChapterGraph, hidden: ReadonlySet<string>): ChapterGraph {
  if (hidden.size === 0) return graph;
  const entities = graph.entities.filter((node) => !hidden.has(node.categoryId));
  const kept = new Set(entities.map((node) => node.entityId));
  const links = graph.links.filter((link) => kept.has(link.entityId));
  const linkCounts = new Map<string, number>();
  for (const link of links) linkCounts.set(link.chapterId, (linkCounts.get(link.chapterId) ?? 0) + 1);
  const chapters = graph.chapters.map((chapter) => ({
    ...chapter,
    entityCount: linkCounts.get(chapter.chapterId) ?? 0,
  }));
  return { entities, chapters, links };
}

/** How many of the universe's categories show; hidden ids of categories deleted meanwhile do not count. */
export function visibleCategoryCount(categories: readonly Category[], hidden: ReadonlySet<string>): number {
  return categories.filter((category) => !hidden.has(category.id)).length;
}
