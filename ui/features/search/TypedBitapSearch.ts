import Fuse from "fuse.js";
import type { MatchRange } from "./MatchRange";

// fuse.js matches with bitap over plain arrays and string-keyed lookups, scanning every field whole at every
// error level; over a universe's chapters that takes seconds per keystroke. This searcher computes the same
// result (the same best occurrence, score and ranges) over typed arrays, and skips the scans that cannot find
// anything: a field holding the query exactly needs no scan at all, and one holding none of the query's
// pieces (split so that every allowed error can spoil only one of them) cannot match.

/** The options fuse hands a searcher that this one reads. */
interface SearcherOptions {
  threshold: number;
  minMatchCharLength: number;
  isCaseSensitive: boolean;
  ignoreDiacritics: boolean;
  ignoreLocation: boolean;
  includeMatches: boolean;
  useTypedBitap?: boolean;
}

/** What fuse expects of a searcher's `searchIn`. */
interface SearcherResult {
  isMatch: boolean;
  score: number;
  indices?: MatchRange[];
}

/** Fuse's bitap handles patterns of up to 32 characters, longer ones in pieces of 32. */
const MAX_PATTERN_BITS = 32;

/** The option that makes fuse pick this searcher. */
export const TYPED_BITAP_OPTION = { useTypedBitap: true } as const;

interface PatternChunk {
  pattern: string;
  /** Code unit → bit mask of the pattern positions that hold it (position 0 in the highest bit). */
  alphabet: Int32Array;
}

function patternChunk(pattern: string): PatternChunk {
  const alphabet = new Int32Array(65536);
  for (let position = 0; position < pattern.length; position++) {
    alphabet[pattern.charCodeAt(position)] |= 1 << (pattern.length - position - 1);
  }
  return { pattern, alphabet };
}

// Scratch rows of the bitap table, grown to the longest field seen and reused by every search.
let scratchCurrent = new Int32Array(0);
let scratchLast = new Int32Array(0);

function scratchRows(length: number): [Int32Array, Int32Array] {
  if (scratchCurrent.length < length) {
    scratchCurrent = new Int32Array(length);
    scratchLast = new Int32Array(length);
  }
  return [scratchCurrent, scratchLast];
}

/** The most errors fuse allows the pattern: levels run while errors / length stays within the threshold. */
function allowedErrors(patternLength: number, threshold: number): number {
  let errors = 0;
  while (errors + 1 < patternLength && (errors + 1) / patternLength <= threshold) errors++;
  return errors;
}

/** Whether the text holds one of `errors` + 1 consecutive pieces of the pattern; no match is possible without. */
function holdsAPiece(text: string, pattern: string, errors: number): boolean {
  const pieces = errors + 1;
  for (let piece = 0; piece < pieces; piece++) {
    const start = Math.floor((piece * pattern.length) / pieces);
    const end = Math.floor(((piece + 1) * pattern.length) / pieces);
    if (text.includes(pattern.slice(start, end))) return true;
  }
  return false;
}

/**
 * The leftmost start of an occurrence with the fewest errors, up to `maxErrors`, when the text holds no exact
 * one; fuse's recurrence, read right to left, with positions past the end matching nothing.
 */
function bestApproximateOccurrence(text: string, chunk: PatternChunk, maxErrors: number) {
  const { pattern, alphabet } = chunk;
  const textLength = text.length;
  const finish = textLength + pattern.length;
  const fullMatch = 1 << (pattern.length - 1);
  let [current, last] = scratchRows(finish + 2);
  current[finish + 1] = 0;
  for (let j = finish; j > textLength; j--) current[j] = 0;
  for (let j = textLength; j >= 1; j--) current[j] = ((current[j + 1] << 1) | 1) & alphabet[text.charCodeAt(j - 1)];
  for (let errors = 1; errors <= maxErrors; errors++) {
    [current, last] = [last, current];
    current[finish + 1] = (1 << errors) - 1;
    let best = -1;
    for (let j = finish; j >= 1; j--) {
      const charMatch = j <= textLength ? alphabet[text.charCodeAt(j - 1)] : 0;
      const row = (((current[j + 1] << 1) | 1) & charMatch) | (((last[j + 1] | last[j]) << 1) | 1 | last[j + 1]);
      current[j] = row;
      if (row & fullMatch) best = j - 1;
    }
    if (best >= 0) return { start: best, errors };
  }
  return null;
}

/** Appends [start, end] to runs kept in order, joining it with the last run when they touch or overlap. */
function addRun(runs: MatchRange[], start: number, end: number) {
  const lastRun = runs[runs.length - 1];
  if (lastRun !== undefined && start <= lastRun[1] + 1) lastRun[1] = Math.max(lastRun[1], end);
  else runs.push([start, end]);
}

/**
 * The runs of marked characters: every exact occurrence (non-overlapping, left to right) and every character
 * of the best occurrence's span that occurs in the pattern.
 */
function markedRuns(
  exact: number[],
  patternLength: number,
  text: string,
  chunk: PatternChunk,
  spanStart: number,
  spanEnd: number,
) {
  const runs: MatchRange[] = [];
  let next = 0;
  for (let position = spanStart; position <= spanEnd; position++) {
    if (chunk.alphabet[text.charCodeAt(position)] === 0) continue;
    while (next < exact.length && exact[next] <= position) addRun(runs, exact[next], exact[next++] + patternLength - 1);
    addRun(runs, position, position);
  }
  while (next < exact.length) addRun(runs, exact[next], exact[next++] + patternLength - 1);
  return runs;
}

function searchChunk(text: string, chunk: PatternChunk, options: SearcherOptions): SearcherResult {
  const { pattern } = chunk;
  const exact: number[] = [];
  for (let found = text.indexOf(pattern); found !== -1; found = text.indexOf(pattern, found + pattern.length)) {
    exact.push(found);
  }
  let best: { start: number; errors: number } | null = exact.length > 0 ? { start: exact[0], errors: 0 } : null;
  if (best === null) {
    const maxErrors = allowedErrors(pattern.length, options.threshold);
    if (maxErrors > 0 && holdsAPiece(text, pattern, maxErrors)) {
      best = bestApproximateOccurrence(text, chunk, maxErrors);
    }
  }
  if (best === null) return { isMatch: false, score: 1 };
  const score = Math.max(0.001, best.errors / pattern.length);
  const spanEnd = Math.min(text.length - 1, best.start + pattern.length - 1 + best.errors);
  const runs = markedRuns(exact, pattern.length, text, chunk, best.start, spanEnd).filter(
    ([start, end]) => end - start + 1 >= options.minMatchCharLength,
  );
  return runs.length > 0 ? { isMatch: true, score, indices: runs } : { isMatch: false, score };
}

/** Ranges of several pieces, sorted and with touching or overlapping ones joined. */
function mergedRanges(ranges: MatchRange[]): MatchRange[] {
  const merged: MatchRange[] = [];
  for (const [start, end] of [...ranges].sort((first, second) => first[0] - second[0] || first[1] - second[1])) {
    addRun(merged, start, end);
  }
  return merged;
}

/** A fuse searcher for one query: fuse's bitap matching with its locations ignored and its ranges reported. */
export class TypedBitapSearch {
  /** Fuse's question to a plugin: does it take this search? Only where it computes what fuse would. */
  static condition(_pattern: string, options: SearcherOptions): boolean {
    return options.useTypedBitap === true && options.ignoreLocation && options.includeMatches && !options.ignoreDiacritics;
  }

  private readonly pattern: string;
  private readonly chunks: PatternChunk[] = [];

  constructor(
    pattern: string,
    private readonly options: SearcherOptions,
  ) {
    this.pattern = options.isCaseSensitive ? pattern : pattern.toLowerCase();
    const length = this.pattern.length;
    if (length <= MAX_PATTERN_BITS) {
      if (length > 0) this.chunks.push(patternChunk(this.pattern));
      return;
    }
    const whole = length - (length % MAX_PATTERN_BITS);
    for (let start = 0; start < whole; start += MAX_PATTERN_BITS) {
      this.chunks.push(patternChunk(this.pattern.slice(start, start + MAX_PATTERN_BITS)));
    }
    if (whole < length) this.chunks.push(patternChunk(this.pattern.slice(length - MAX_PATTERN_BITS)));
  }

  searchIn(field: string): SearcherResult {
    const text = this.options.isCaseSensitive ? field : field.toLowerCase();
    if (text === this.pattern) {
      if (text.length < this.options.minMatchCharLength) return { isMatch: false, score: 1 };
      return { isMatch: true, score: 0, indices: [[0, text.length - 1]] };
    }
    let totalScore = 0;
    const ranges: MatchRange[] = [];
    let matched = false;
    for (const chunk of this.chunks) {
      const result = searchChunk(text, chunk, this.options);
      totalScore += result.score;
      if (result.isMatch) {
        matched = true;
        ranges.push(...result.indices!);
      }
    }
    if (!matched) return { isMatch: false, score: 1 };
    return { isMatch: true, score: totalScore / this.chunks.length, indices: mergedRanges(ranges) };
  }
}

Fuse.use(TypedBitapSearch);
