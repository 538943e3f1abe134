import type { ChapterGraph, ConnectionGraph } from "../connection-graph/ConnectionGraph";
import { fitChapterLabel } from "./fitChapterLabel";
import type { LaidOutChapterGraph, LaidOutEntityNode } from "./LaidOutNodes";
import { allAtOnce, type InSlices } from "./inSlices";
import { chapterGraphLayoutInSlices } from "./layoutChapterGraph";
import { connectionGraphLayoutInSlices } from "./layoutConnectionGraph";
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
  return allAtOnce(mapLayoutInSlices(job));
}

/** runMapLayoutJob a few ticks at a time. */
export function* mapLayoutInSlices(job: MapLayoutJob): InSlices<MapLayout> {
  if (job.kind === "web") {
    return { kind: "web", nodes: yield* connectionGraphLayoutInSlices(job.graph, job.mode, job.focusId, Math.random) };
  }
  const fitLabel = (title: string) => job.labels.get(title) ?? fitChapterLabel(title);
  return { kind: "chapters", layout: yield* chapterGraphLayoutInSlices(job.graph, Math.random, fitLabel) };
}
