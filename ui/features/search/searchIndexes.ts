import Fuse, { type IFuseOptions } from "fuse.js";
import { shownName } from "../../frame/shownName";
import { docPlainText } from "../rich-text/docPlainText";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { Universe } from "../universe/model";
import { SlicedIndex } from "./SlicedIndex";
import { TYPED_BITAP_OPTION } from "./TypedBitapSearch";

/** A chapter title or an entity name. */
export interface TitleSearchItem {
  type: "chapter" | "entity";
  id: string;
  title: string;
  /** Null for a chapter. */
  categoryId: string | null;
}

/** A chapter's plain text or an entity's summary. */
export interface PassageSearchItem {
  type: "chapter" | "entity";
  id: string;
  sourceTitle: string;
  text: string;
  categoryId: string | null;
}

export interface TagSearchItem {
  id: string;
  name: string;
}

export interface SearchIndexes {
  titleIndex: SlicedIndex<TitleSearchItem>;
  contentIndex: SlicedIndex<PassageSearchItem>;
  tagIndex: SlicedIndex<TagSearchItem>;
}

/** The options all three indexes share; the tag index lowers the minimum match length to 1. */
export const SEARCH_OPTIONS = {
  includeMatches: true,
  threshold: 0.35,
  minMatchCharLength: 2,
  ignoreLocation: true,
  isCaseSensitive: false,
  ignoreDiacritics: false,
  shouldSort: true,
  ignoreFieldNorm: false,
  fieldNormWeight: 1,
  useExtendedSearch: false,
  useTokenSearch: false,
} as const satisfies IFuseOptions<unknown>;

// Tabs, line breaks and no-break spaces count as word separators for the field-length norm; each is one
// UTF-16 unit, so the copy the index reads keeps every position of the shown text.
const SEPARATORS = /[\t\n\v\f\r\u0085\u00a0\u2028\u2029]/g;

/** The field as the index reads it: each separator replaced by a space. */
export function searchableCopy(field: string): string {
  return field.replace(SEPARATORS, " ");
}

/** About this many characters of searched text go into one slice of an index. */
const SLICE_CHARACTERS = 200_000;

/** An index over the records' field `key`, in slices of about `sliceCharacters` characters of that field. */
export function indexOver<Item>(
  items: Item[],
  key: keyof Item & string,
  minMatchCharLength: number,
  sliceCharacters = SLICE_CHARACTERS,
): SlicedIndex<Item> {
  const slices: { index: Fuse<Item>; offset: number }[] = [];
  let start = 0;
  while (start < items.length || slices.length === 0) {
    let end = start;
    for (let characters = 0; end < items.length && (end === start || characters < sliceCharacters); end++) {
      characters += (items[end][key] as string).length;
    }
    const index = new Fuse(items.slice(start, end), {
      ...SEARCH_OPTIONS,
      ...TYPED_BITAP_OPTION,
      // What orders the hits of several slices; it changes nothing of the matching.
      includeScore: true,
      minMatchCharLength,
      keys: [{ name: key, getFn: (item) => searchableCopy(item[key] as string) }],
    });
    slices.push({ index, offset: start });
    start = end;
  }
  return new SlicedIndex(slices);
}

/** The three indexes over the universe's chapters, entities and tags, each in stored order. */
export function buildSearchIndexes(universe: Universe): SearchIndexes {
  const resolveName = entityNameResolver(universe);
  const titles: TitleSearchItem[] = [
    ...universe.chapters.map(
      (chapter): TitleSearchItem => ({ type: "chapter", id: chapter.id, title: shownName(chapter.title), categoryId: null }),
    ),
    ...universe.entities.map(
      (entity): TitleSearchItem => ({
        type: "entity",
        id: entity.id,
        title: shownName(entity.name),
        categoryId: entity.categoryId,
      }),
    ),
  ];
  const passages: PassageSearchItem[] = [];
  for (const chapter of universe.chapters) {
    const text = docPlainText(chapter.content, resolveName).trim();
    if (text !== "")
      passages.push({ type: "chapter", id: chapter.id, sourceTitle: shownName(chapter.title), text, categoryId: null });
  }
  for (const entity of universe.entities) {
    if (entity.summary.trim() === "") continue;
    passages.push({
      type: "entity",
      id: entity.id,
      sourceTitle: shownName(entity.name),
      text: entity.summary,
      categoryId: entity.categoryId,
    });
  }
  return {
    titleIndex: indexOver(titles, "title", 2),
    contentIndex: indexOver(passages, "text", 2),
    tagIndex: indexOver(
      universe.tags.map(({ id, name }) => ({ id, name })),
      "name",
      1,
    ),
  };
}
