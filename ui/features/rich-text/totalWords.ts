import { currentDictionary } from "../../i18n";
import type { Entity, Universe } from "../universe/model";
import { countWords } from "./countWords";
import { entityNameResolver, type EntityNameResolver } from "./entityNameResolver";
import type { RichTextDocument } from "./RichTextDocument";

// Chapter documents are replaced, never edited, so a chapter's count stays valid while its document and the
// names its mentions resolve to stay the same. Writing progress then recounts only the chapters that changed.
let countedWith: { entities: readonly Entity[]; removedEntity: string } | undefined;
let chapterCounts = new WeakMap<RichTextDocument, number>();

/** The words of all chapters of the universe; entity descriptions and summaries do not count. */
export function totalWords(universe: Pick<Universe, "chapters" | "entities">): number {
  return chapterWordCounts(universe).reduce((sum, count) => sum + count, 0);
}

/** The words of each chapter of the universe, in its stored order. */
export function chapterWordCounts(universe: Pick<Universe, "chapters" | "entities">): number[] {
  const removedEntity = currentDictionary().common.removedEntity;
  if (countedWith === undefined || !resolvesAlike(countedWith, universe.entities, removedEntity)) {
    chapterCounts = new WeakMap();
  }
  countedWith = { entities: universe.entities, removedEntity };
  let resolveName: EntityNameResolver | undefined;
  return universe.chapters.map(({ content }) => {
    let count = chapterCounts.get(content);
    if (count === undefined) {
      resolveName ??= entityNameResolver(universe);
      count = countWords(content, resolveName);
      chapterCounts.set(content, count);
    }
    return count;
  });
}

function resolvesAlike(
  counted: { entities: readonly Entity[]; removedEntity: string },
  entities: readonly Entity[],
  removedEntity: string,
): boolean {
  if (counted.removedEntity !== removedEntity) return false;
  if (counted.entities === entities) return true;
  return (
    counted.entities.length === entities.length &&
    counted.entities.every((entity, index) => entity.id === entities[index].id && entity.name === entities[index].name)
  );
}
