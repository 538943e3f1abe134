import type Fuse from "fuse.js";
import type { MatchRange } from "./MatchRange";

/** A record found, with the ranges matched in its searched field. */
export interface SearchHit<Item> {
  item: Item;
  ranges: readonly MatchRange[];
}

/** A hit of one slice, with what orders it among the hits of all slices. */
export interface RankedHit<Item> extends SearchHit<Item> {
  score: number;
  /** The record's place in the whole list. */
  position: number;
}

/**
 * A fuzzy index over a long list of records, kept as consecutive slices so that a search can run one slice
 * at a time and let the page draw in between. Merged, the slices' hits are what one index over the whole list
 * returns: best score first, equal scores in list order.
 */
export class SlicedIndex<Item> {
  constructor(private readonly slices: readonly { index: Fuse<Item>; offset: number }[]) {}

  get sliceCount(): number {
    return this.slices.length;
  }

  searchSlice(slice: number, query: string): RankedHit<Item>[] {
    const { index, offset } = this.slices[slice];
    return index.search(query).map((result) => ({
      item: result.item,
      ranges: result.matches![0].indices as MatchRange[],
      score: result.score!,
      position: offset + result.refIndex,
    }));
  }

  static merged<Item>(parts: readonly RankedHit<Item>[][]): SearchHit<Item>[] {
    return parts
      .flat()
      .sort((first, second) => first.score - second.score || first.position - second.position)
      .map(({ item, ranges }) => ({ item, ranges }));
  }

  search(query: string): SearchHit<Item>[] {
    return SlicedIndex.merged(this.slices.map((_, slice) => this.searchSlice(slice, query)));
  }
}
