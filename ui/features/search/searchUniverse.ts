import { nextTask } from "../../frame/nextTask";
import { passesCategoryFilter } from "./passesCategoryFilter";
import type { PassageSearchItem, SearchIndexes, TagSearchItem, TitleSearchItem } from "./searchIndexes";
import { SlicedIndex, type RankedHit, type SearchHit } from "./SlicedIndex";

/** The three result blocks of one query. */
export interface SearchResults {
  titles: SearchHit<TitleSearchItem>[];
  passages: SearchHit<PassageSearchItem>[];
  tags: SearchHit<TagSearchItem>[];
}

/** The results of a query, best first (equal scores in stored order); null for a query blank once trimmed. */
export function searchUniverse(indexes: SearchIndexes, query: string): SearchResults | null {
  const trimmed = query.trim();
  if (trimmed === "") return null;
  return {
    titles: indexes.titleIndex.search(trimmed),
    passages: indexes.contentIndex.search(trimmed),
    tags: indexes.tagIndex.search(trimmed),
  };
}

/**
 * `searchUniverse` run one slice of an index per task, after the page has drawn what the last key changed, so
 * that typing never waits for a search. Calls `done` with the results unless `cancel` came first.
 */
export function searchUniverseStepwise(
  indexes: SearchIndexes,
  query: string,
  done: (results: SearchResults | null) => void,
): () => void {
  const trimmed = query.trim();
  if (trimmed === "") {
    done(null);
    return () => undefined;
  }
  const indexesInOrder = [indexes.titleIndex, indexes.contentIndex, indexes.tagIndex] as SlicedIndex<unknown>[];
  const steps = indexesInOrder.flatMap((index, which) =>
    Array.from({ length: index.sliceCount }, (_, slice) => () => found[which].push(index.searchSlice(slice, trimmed))),
  );
  const found: RankedHit<unknown>[][][] = indexesInOrder.map(() => []);
  let cancelled = false;
  const frame = requestAnimationFrame(async () => {
    for (const step of steps) {
      await nextTask();
      if (cancelled) return;
      step();
    }
    const [titles, passages, tags] = found.map((parts) => SlicedIndex.merged(parts));
    done({ titles, passages, tags } as SearchResults);
  });
  return () => {
    cancelled = true;
    cancelAnimationFrame(frame);
  };
}

/** The results with the titles and passages of entities outside the selected categories left out. */
export function withinCategories(results: SearchResults, selectedCategoryIds: ReadonlySet<string>): SearchResults {
  const shown = (hit: SearchHit<TitleSearchItem | PassageSearchItem>) =>
    passesCategoryFilter(hit.item.categoryId, selectedCategoryIds);
  return { titles: results.titles.filter(shown), passages: results.passages.filter(shown), tags: results.tags };
}
