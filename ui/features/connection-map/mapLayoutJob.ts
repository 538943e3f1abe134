import type { ChapterGraph, ConnectionGraph } from "../connection-graph/ConnectionGraph";
import { fitChapterLabel } from "./fitChapterLabel";
import type { LaidOutChapterGraph, LaidOutEntityNode } from "./LaidOutNodes";
import { layoutChapterGraph } from "./layoutChapterGraph";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import type { MapMode } from "./mapSpace";

type ChapterLabel = ReturnType<typeof fitChapterLabel>;

/**
 * One layout the map asks for: the entity web of a mode, or the chapters layout with the chapter labels as the
 * page's fonts measure them.
 */
export type MapLayoutJob =
  | { kind: "web"; graph: ConnectionGraph; mode: MapMode; focusId: string | undefined }
  | { kind: "chapters"; graph: ChapterGraph; labels: Map<string, ChapterLabel> };

export type MapLayout = { kind: "web"; nodes: LaidOutEntityNode[] } | { kind: "chapters"; layout: LaidOutChapterGraph };

export function webLayoutJob(graph: ConnectionGraph, mode: MapMode, focusId: string | undefined): MapLayoutJob {
  return { kind: "web", graph, mode, focusId };
}

/** The chapters job, measured on the page. */
export function chaptersLayoutJob(graph: ChapterGraph): MapLayoutJob {
  return { kind: "chapters", graph, labels: new Map(graph.chapters.map(({ title }) => [title, fitChapterLabel(title)])) };
}

/** Runs a layout job where it is called: in the layout worker, or on the page when no worker can run. */
export function runMapLayoutJob(job: MapLayoutJob): MapLayout {
  if (job.kind === "web") return { kind: "web", nodes: layoutConnectionGraph(job.graph, job.mode, job.focusId) };
  const fitLabel = (title: string) => job.labels.get(title) ?? fitChapterLabel(title);
  return { kind: "chapters", layout: layoutChapterGraph(job.graph, Math.random, fitLabel) };
}
