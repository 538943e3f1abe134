import type { Category, Chapter, Entity, Universe } from "../../../universe/model";
import { cleanText, withCleanTexts } from "./cleanText";

function cleanEntity(entity: Entity): Entity {
  return {
    ...entity,
    name: cleanText(entity.name),
    aliases: withCleanTexts(entity.aliases),
    summary: cleanText(entity.summary),
    customFields: withCleanTexts(entity.customFields),
  };
}

function cleanChapter(chapter: Chapter): Chapter {
  return { ...chapter, title: cleanText(chapter.title) };
}

function cleanCategory(category: Category): Category {
  return { ...category, name: cleanText(category.name) };
}

/**
 * The records a book reads (read by `readBookUniverse`) with every plain text cleaned once: the writers print
 * what they are given. Rich texts are cleaned as the book's blocks are made from them (`bookBlocks`);
 * pictures are left as they are.
 */
export function cleanBookUniverse(universe: Universe): Universe {
  return {
    ...universe,
    name: cleanText(universe.name),
    description: universe.description === undefined ? undefined : cleanText(universe.description),
    metadata: withCleanTexts(universe.metadata),
    chapters: universe.chapters.map(cleanChapter),
    entities: universe.entities.map(cleanEntity),
    categories: universe.categories.map(cleanCategory),
  };
}
