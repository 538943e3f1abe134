import { textInBlobs, textOfBlobs } from "../../../frame/textInBlobs";
import type { Chapter, Entity, Universe } from "../../universe/model";
import type { BookJob } from "./BookJob";

/** What the page asks of the book worker: the job's bytes, or, with a path, the finished file written there. */
export interface BookWorkerRequest {
  job: BookJob;
  path?: string;
}

/** The book worker's answer to a job with a path: written, or refused by the host with its error text. */
export type BookWorkerAnswer = { saved: true } | { refused: unknown };

/**
 * A few of the universe's chapters or entries, or its world map's data URL as Blobs (`textInBlobs`, which cross
 * without a copy), sent to the worker ahead of the request that lacks them.
 */
export type UniversePart = { chapters: Chapter[] } | { entities: Entity[] } | { worldMap: Blob[] };

// Small enough that copying one part to the worker takes a few milliseconds in a book of 400,000 words.
const RECORDS_PER_PART = 4;

function parts<Record>(records: readonly Record[], wrap: (slice: Record[]) => UniversePart): UniversePart[] {
  const cut: UniversePart[] = [];
  for (let start = 0; start < records.length; start += RECORDS_PER_PART) cut.push(wrap(records.slice(start, start + RECORDS_PER_PART)));
  return cut;
}

/** The request without the universe's chapters, entries and world map, and these in parts, in their order. */
export async function inParts(request: BookWorkerRequest): Promise<{ lead: UniversePart[]; request: BookWorkerRequest }> {
  const { chapters, entities, worldMap, ...rest } = request.job.universe;
  const universe: Universe = { ...rest, chapters: [], entities: [] };
  const lead = [...parts(chapters, (slice) => ({ chapters: slice })), ...parts(entities, (slice) => ({ entities: slice }))];
  if (worldMap !== undefined) lead.push({ worldMap: await textInBlobs(worldMap.dataUrl) });
  return { lead, request: { ...request, job: { ...request.job, universe } } };
}

/** Takes the parts in as they come and gives the request back its universe whole. */
export function partCollector() {
  const chapters: Chapter[] = [];
  const entities: Entity[] = [];
  let worldMap: Blob[] | undefined;
  return {
    take(part: UniversePart): void {
      if ("chapters" in part) chapters.push(...part.chapters);
      else if ("entities" in part) entities.push(...part.entities);
      else worldMap = part.worldMap;
    },
    async whole(request: BookWorkerRequest): Promise<BookWorkerRequest> {
      const universe: Universe = { ...request.job.universe, chapters, entities };
      if (worldMap !== undefined) universe.worldMap = { dataUrl: await textOfBlobs(worldMap) };
      return { ...request, job: { ...request.job, universe } };
    },
  };
}
