import type { Tag } from "../universe/model";
import { recordsNamedLike } from "./recordsNamedLike";

const MAX_TAG_SUGGESTIONS = 6;

/** The tags offered for the typed text: those not attached yet whose name contains it, in stored order. */
export function tagSuggestions(tags: readonly Tag[], selectedTagIds: readonly string[], typed: string): Tag[] {
  const attachable = tags.filter((tag) => !selectedTagIds.includes(tag.id));
  return recordsNamedLike(attachable, typed, MAX_TAG_SUGGESTIONS);
}
