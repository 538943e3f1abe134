import type Fuse from "fuse.js";
import type { MatchRange } from "./MatchRange";
import { passesCategoryFilter } from "./passesCategoryFilter";
import type { PassageSearchItem, SearchIndexes, TagSearchItem, TitleSearchItem } from "./searchIndexes";

/** A record found, with the ranges matched in its searched field. */
export interface SearchHit<Item> {
  item: Item;
  ranges: readonly MatchRange[];
}

/** The three result blocks of one query. */
export interface SearchResults {
  titles: SearchHit<TitleSearchItem>[];
  passages: SearchHit<PassageSearchItem>[];
  tags: SearchHit<TagSearchItem>[];
}

function hits<Item>(index: Fuse<Item>, query: string): SearchHit<Item>[] {
  return index.search(query).map((result) => ({ item: result.item, ranges: result.matches![0].indices as MatchRange[] }));
}

/** The results of a query, best first (equal scores in stored order); null for a query blank once trimmed. */
export function searchUniverse(indexes: SearchIndexes, query: string): SearchResults | null {
  const trimmed = query.trim();
  if (trimmed === "") return null;
  return {
    titles: hits(indexes.titleIndex, trimmed),
    passages: hits(indexes.contentIndex, trimmed),
    tags: hits(indexes.tagIndex, trimmed),
  };
}

/** The results with the titles and passages of entities outside the selected categories left out. */
export function withinCategories(results: SearchResults, selectedCategoryIds: ReadonlySet<string>): SearchResults {
  const shown = (hit: SearchHit<TitleSearchItem | PassageSearchItem>) =>
    passesCategoryFilter(hit.item.categoryId, selectedCategoryIds);
  return { titles: results.titles.filter(shown), passages: results.passages.filter(shown), tags: results.tags };
}
