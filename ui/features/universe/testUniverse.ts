// Builders for small universes in tests: fixed identifiers and times, only what a test names.
import { EMPTY_DOC } from "../rich-text/emptyDoc";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { Chapter, Entity, Universe } from "./model";

const CREATED = "2025-01-01T00:00:00.000Z";

export function testUniverse(parts: Partial<Universe> = {}): Universe {
  return {
    id: "u1",
    name: "Atlas",
    categories: [{ id: "people", name: "Personagem", color: "red", createdAt: CREATED }],
    entities: [],
    chapters: [],
    tags: [],
    createdAt: CREATED,
    updatedAt: CREATED,
    ...parts,
  };
}

export function testChapter(id: string, content: RichTextDocument = EMPTY_DOC, parts: Partial<Chapter> = {}): Chapter {
  return { id, title: id, order: 0, content, tags: [], createdAt: CREATED, updatedAt: CREATED, ...parts };
}

export function testEntity(id: string, name: string, parts: Partial<Entity> = {}): Entity {
  return {
    id,
    categoryId: "people",
    name,
    aliases: [],
    summary: "",
    tags: [],
    customFields: [],
    relations: [],
    createdAt: CREATED,
    updatedAt: CREATED,
    ...parts,
  };
}
