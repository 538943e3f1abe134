import { useEffect, useMemo, useRef, useState } from "react";
import { watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import type { Universe } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { CategoryFilter } from "./CategoryFilter";
import { HighlightedText } from "./HighlightedText";
import type { MatchRange } from "./MatchRange";
import { highlightSegments } from "./highlightSegments";
import { SearchBlock } from "./SearchBlock";
import { buildSearchIndexes } from "./searchIndexes";
import { searchUniverseStepwise, withinCategories, type SearchResults } from "./searchUniverse";
import type { SearchIndexes } from "./searchIndexes";
import { snippetSegments } from "./snippetSegments";

/**
 * Shows a found chapter or entity, with the keyboard in its text or name; a passage of a chapter opens with its
 * first match marked in view. The shell then closes the search.
 */
function openResult(type: "chapter" | "entity", id: string, ranges?: readonly MatchRange[]) {
  const first = ranges?.reduce((earliest, range) => (range[0] < earliest[0] ? range : earliest));
  NavigationRequestStore.getState().requestFound(
    type === "entity" ? { type, id } : { type, id, ...(first && { match: { start: first[0], end: first[1] + 1 } }) },
  );
}

export interface SearchPanelProps {
  /** Each new value gives the search field the keyboard with its text selected, as when the view opens. */
  focusKey?: number;
}

/** The main view that searches the open universe's titles, texts and tags as the user types. */
export default function SearchPanel({ focusKey }: SearchPanelProps) {
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  if (universe === null) return null;
  return <UniverseSearch universe={universe} focusKey={focusKey} />;
}

function UniverseSearch({ universe, focusKey }: { universe: Universe; focusKey?: number }) {
  const t = watchDictionary();
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, [focusKey]);
  const [query, setQuery] = useState("");
  const [selectedCategoryIds, setSelectedCategoryIds] = useState<ReadonlySet<string>>(() => new Set());
  const indexes = useMemo(() => buildSearchIndexes(universe), [universe]);
  const { searchedQuery, found } = useSearch(indexes, query);
  const results = useMemo(() => found && withinCategories(found, selectedCategoryIds), [found, selectedCategoryIds]);

  return (
    <div className="search-panel">
      <input
        ref={field}
        className="search-input"
        type="text"
        placeholder={t.search.placeholder}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      <CategoryFilter
        categories={universe.categories}
        selectedCategoryIds={selectedCategoryIds}
        onChange={setSelectedCategoryIds}
      />
      {results === null ? (
        <p className="placeholder-note">{t.search.prompt}</p>
      ) : (
        <SearchResultBlocks universe={universe} results={results} query={searchedQuery.trim()} />
      )}
    </div>
  );
}

/** The results of the latest query searched; the field shows each key at once, the results as they come. */
function useSearch(indexes: SearchIndexes, query: string) {
  const [shown, setShown] = useState<{ searchedQuery: string; found: SearchResults | null }>({
    searchedQuery: "",
    found: null,
  });
  useEffect(() => searchUniverseStepwise(indexes, query, (found) => setShown({ searchedQuery: query, found })), [indexes, query]);
  return shown;
}

interface SearchResultBlocksProps {
  universe: Universe;
  results: SearchResults;
  /** The trimmed query the results are of. */
  query: string;
}

function SearchResultBlocks({ universe, results, query }: SearchResultBlocksProps) {
  const t = watchDictionary();
  const categories = new Map(universe.categories.map((category) => [category.id, category]));
  return (
    <div className="search-results">
      <SearchBlock
        title={t.search.titles}
        count={t.search.results(results.titles.length)}
        emptyNote={t.search.noTitleMatch(query)}
        isEmpty={results.titles.length === 0}
      >
        {results.titles.map(({ item, ranges }) => {
          const category = item.categoryId === null ? undefined : categories.get(item.categoryId);
          const categoryName = item.type === "chapter" ? t.search.chapter : (category?.name ?? "?");
          const open = () => openResult(item.type, item.id);
          return (
            <div
              key={`${item.type}:${item.id}`}
              className="search-result-row"
              onClick={open}
              {...keyboardActivationAttributes(open)}
            >
              <span className="category-dot" style={{ background: category?.color }} />
              <span className="search-result-title">
                <HighlightedText segments={highlightSegments(item.title, ranges)} /> <em>· {categoryName}</em>
              </span>
            </div>
          );
        })}
      </SearchBlock>
      <SearchBlock
        title={t.search.content}
        count={t.search.snippets(results.passages.length)}
        emptyNote={t.search.noContentMatch(query)}
        isEmpty={results.passages.length === 0}
      >
        {results.passages.map(({ item, ranges }) => {
          const open = () => openResult(item.type, item.id, ranges);
          return (
            <div
              key={`${item.type}:${item.id}`}
              className="search-content-row"
              onClick={open}
              {...keyboardActivationAttributes(open)}
            >
              <div className="backlink-source">{item.sourceTitle}</div>
              <div className="search-snippet">
                "<HighlightedText segments={snippetSegments(item.text, ranges)} />"
              </div>
            </div>
          );
        })}
      </SearchBlock>
      <SearchBlock
        title={t.search.tags}
        count={t.search.results(results.tags.length)}
        emptyNote={t.search.noTagMatch(query)}
        isEmpty={results.tags.length === 0}
      >
        <div className="sidebar-tags">
          {results.tags.map(({ item, ranges }) => (
            <span key={item.id} className="tag-chip">
              <HighlightedText segments={highlightSegments(item.name, ranges)} />
            </span>
          ))}
        </div>
      </SearchBlock>
    </div>
  );
}
