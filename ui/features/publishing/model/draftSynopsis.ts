import { entityNameResolver } from "../../rich-text/entityNameResolver";
import type { Universe } from "../../universe/model";
import { listIncludedChapters } from "./chapterSelection";
import { cutText } from "./cutText";
import type { PublishSettings } from "./PublishSettings";
import { readerPlainText } from "./readerPlainText";

const DRAFT_CHAPTERS = 3;
const DRAFT_MAX_LENGTH = 600;
const SENTENCE = /[^.!?]+[.!?]+/g;

/**
 * A synopsis drafted from the first three chapters of the book: whole sentences while they fit in 600
 * characters, else the first 600 characters. Empty when those chapters have no text.
 */
export function draftSynopsis(
  universe: Pick<Universe, "chapters" | "entities">,
  settings: Pick<PublishSettings, "chapterOrder" | "excludedChapterIds">,
): string {
  const resolveName = entityNameResolver(universe);
  const joined = listIncludedChapters(universe, settings)
    .slice(0, DRAFT_CHAPTERS)
    .map((chapter) => readerPlainText(chapter.content, resolveName).replace(/\s+/g, " ").trim())
    .filter((chapterText) => chapterText !== "")
    .join(" ");
  if (joined === "") return "";
  const sentences = joined.match(SENTENCE) ?? [joined];
  let draft = "";
  for (const sentence of sentences) {
    if (draft.length + sentence.length > DRAFT_MAX_LENGTH) break;
    draft += sentence;
  }
  return (draft === "" ? cutText(joined, DRAFT_MAX_LENGTH) : draft).trim();
}
