import { textInBlobs, textOfBlobs } from "../../../frame/textInBlobs";
import { joinedBytes } from "../../../host/joinedBytes";
import type { RichTextNode } from "../../rich-text/RichTextDocument";
import type { Chapter, Entity, Universe } from "../../universe/model";
import type { BookJob } from "./BookJob";

/** What the page asks of the book worker: the job's finished file, written at `path`. */
export interface BookWorkerRequest {
  job: BookJob;
  path: string;
}

/** The book worker's answer: written, or refused by the host with its error text. */
export type BookWorkerAnswer = { saved: true } | { refused: unknown };

/**
 * A few of the universe's chapters or entries, the next blocks of the last chapter's text, its world map's data
 * URL as Blobs (`textInBlobs`, which cross without a copy), or a piece of the EPUB's cover picture, sent to the
 * worker ahead of the request that lacks them.
 */
export type UniversePart =
  | { chapters: Chapter[] }
  | { chapterBlocks: RichTextNode[] }
  | { entities: Entity[] }
  | { worldMap: Blob[] }
  | { coverPngPiece: Uint8Array };

// Entries a part: small enough that copying one part to the worker takes a few milliseconds.
const RECORDS_PER_PART = 4;
// Chapters go by the blocks of their text (paragraphs, headings), some 12,000 words a part: four chapters that
// held one of 50,000 words took 30 to 56 ms to copy on a busy machine, right as the cover's picture came back.
const CHAPTER_BLOCKS_PER_PART = 150;
// A cover's PNG of many megabytes copied to the worker in one go would hold the page for a tenth of a second.
const COVER_PIECE_BYTES = 1 << 20;

function parts<Record>(records: readonly Record[], wrap: (slice: Record[]) => UniversePart): UniversePart[] {
  const cut: UniversePart[] = [];
  for (let start = 0; start < records.length; start += RECORDS_PER_PART)
    cut.push(wrap(records.slice(start, start + RECORDS_PER_PART)));
  return cut;
}

// Chapters in parts of about CHAPTER_BLOCKS_PER_PART blocks; a longer chapter goes with its first blocks, and
// the rest of its text follows in parts of its own.
function chapterParts(chapters: readonly Chapter[]): UniversePart[] {
  const cut: UniversePart[] = [];
  let slice: Chapter[] = [];
  let blocks = 0;
  const close = () => {
    if (slice.length > 0) cut.push({ chapters: slice });
    slice = [];
    blocks = 0;
  };
  for (const chapter of chapters) {
    const text = chapter.content.content ?? [];
    if (blocks + text.length > CHAPTER_BLOCKS_PER_PART) close();
    if (text.length <= CHAPTER_BLOCKS_PER_PART) {
      slice.push(chapter);
      blocks += text.length;
      continue;
    }
    slice.push({ ...chapter, content: { ...chapter.content, content: text.slice(0, CHAPTER_BLOCKS_PER_PART) } });
    close();
    for (let start = CHAPTER_BLOCKS_PER_PART; start < text.length; start += CHAPTER_BLOCKS_PER_PART) {
      cut.push({ chapterBlocks: text.slice(start, start + CHAPTER_BLOCKS_PER_PART) });
    }
  }
  close();
  return cut;
}

/**
 * The request without the universe's chapters, entries, world map and EPUB cover picture, and these in parts,
 * in their order. The cover's pieces are cut as they are taken, one per part, so that no task copies them all.
 */
export async function inParts(request: BookWorkerRequest): Promise<{ lead: Iterable<UniversePart>; request: BookWorkerRequest }> {
  const { chapters, entities, worldMap, ...rest } = request.job.universe;
  const universe: Universe = { ...rest, chapters: [], entities: [] };
  const lead = [...chapterParts(chapters), ...parts(entities, (slice) => ({ entities: slice }))];
  if (worldMap !== undefined) lead.push({ worldMap: await textInBlobs(worldMap.dataUrl) });
  const { job } = request;
  if (job.kind !== "epub" || job.extras.coverPng === undefined)
    return { lead, request: { ...request, job: { ...job, universe } } };
  const { coverPng, ...extras } = job.extras;
  return { lead: withCoverPieces(lead, coverPng), request: { ...request, job: { ...job, universe, extras } } };
}

function* withCoverPieces(lead: readonly UniversePart[], coverPng: Uint8Array): Generator<UniversePart> {
  yield* lead;
  // Sliced, as a view would take its whole buffer along.
  for (let start = 0; start < coverPng.length; start += COVER_PIECE_BYTES)
    yield { coverPngPiece: coverPng.slice(start, start + COVER_PIECE_BYTES) };
}

/** Takes the parts in as they come and gives the request back its universe whole. */
export function partCollector() {
  const chapters: Chapter[] = [];
  const entities: Entity[] = [];
  let worldMap: Blob[] | undefined;
  const coverPieces: Uint8Array[] = [];
  return {
    take(part: UniversePart): void {
      if ("chapters" in part) chapters.push(...part.chapters);
      else if ("chapterBlocks" in part) chapters.at(-1)!.content.content!.push(...part.chapterBlocks);
      else if ("entities" in part) entities.push(...part.entities);
      else if ("coverPngPiece" in part) coverPieces.push(part.coverPngPiece);
      else worldMap = part.worldMap;
    },
    async whole(request: BookWorkerRequest): Promise<BookWorkerRequest> {
      const universe: Universe = { ...request.job.universe, chapters, entities };
      if (worldMap !== undefined) universe.worldMap = { dataUrl: await textOfBlobs(worldMap) };
      const { job } = request;
      if (job.kind !== "epub" || coverPieces.length === 0) return { ...request, job: { ...job, universe } };
      return { ...request, job: { ...job, universe, extras: { ...job.extras, coverPng: joinedBytes(coverPieces) } } };
    },
  };
}
