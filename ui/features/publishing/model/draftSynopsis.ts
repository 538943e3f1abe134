import { cutText } from "../../../frame/cutText";
import { entityNameResolver, type EntityNameResolver } from "../../rich-text/entityNameResolver";
import type { RichTextNode } from "../../rich-text/RichTextDocument";
import type { Chapter, Universe } from "../../universe/model";
import { listIncludedChapters } from "./chapterSelection";
import type { PublishSettings } from "./PublishSettings";
import { readerPlainText } from "./readerPlainText";

const DRAFT_CHAPTERS = 3;
const DRAFT_MAX_LENGTH = 600;
const SENTENCE = /[^.!?]+[.!?]+/g;

const oneLine = (text: string) => text.replace(/\s+/g, " ").trim();

/**
 * The chapters' text in pieces that sentences never cross: each heading and each list item stands alone, and
 * the paragraphs between them run on, across chapters too.
 */
function draftPieces(chapters: readonly Chapter[], resolveName: EntityNameResolver): string[] {
  const pieces: string[] = [];
  const addPiece = (text: string) => {
    if (oneLine(text) !== "") pieces.push(oneLine(text));
  };
  let running = "";
  for (const chapter of chapters) {
    for (const block of chapter.content.content ?? []) {
      const isList = block.type === "bulletList" || block.type === "orderedList";
      if (block.type !== "heading" && !isList) {
        running += ` ${readerPlainText(block, resolveName)}`;
        continue;
      }
      addPiece(running);
      running = "";
      const alone: RichTextNode[] = isList ? (block.content ?? []) : [block];
      for (const node of alone) addPiece(readerPlainText(node, resolveName));
    }
  }
  addPiece(running);
  return pieces;
}

/**
 * A synopsis drafted from the first three chapters of the book: whole sentences while they fit in 600
 * characters, else the first 600 characters. Empty when those chapters have no text.
 */
export function draftSynopsis(
  universe: Pick<Universe, "chapters" | "entities">,
  settings: Pick<PublishSettings, "chapterOrder" | "excludedChapterIds">,
): string {
  const pieces = draftPieces(listIncludedChapters(universe, settings).slice(0, DRAFT_CHAPTERS), entityNameResolver(universe));
  const joined = pieces.join(" ");
  if (joined === "") return "";
  const found = pieces.flatMap((piece, index) => (index === 0 ? piece : ` ${piece}`).match(SENTENCE) ?? []);
  const sentences = found.length > 0 ? found : [joined];
  let draft = "";
  for (const sentence of sentences) {
    if (draft.length + sentence.length > DRAFT_MAX_LENGTH) break;
    draft += sentence;
  }
  return (draft === "" ? cutText(joined, DRAFT_MAX_LENGTH) : draft).trim();
}
