import { EMPTY_DOC } from "../rich-text/emptyDoc";
import { newId } from "../rich-text/newId";
import { nowIso } from "../rich-text/nowIso";
import type { Category, Chapter, Entity, Tag, Universe } from "./model";

/** The categories every new universe starts with; fixed Portuguese names in both interface languages. */
export const DEFAULT_CATEGORIES: readonly { name: string; color: string }[] = [
  { name: "Personagem", color: "oklch(58% .13 35)" },
  { name: "Lugar", color: "oklch(58% .13 150)" },
  { name: "Objeto", color: "oklch(60% .13 85)" },
];

export function buildUniverse(name: string): Universe {
  const now = nowIso();
  return {
    id: newId(),
    name,
    categories: DEFAULT_CATEGORIES.map(({ name, color }) => ({ id: newId(), name, color, createdAt: now })),
    entities: [],
    chapters: [],
    tags: [],
    createdAt: now,
    updatedAt: now,
  };
}

/** A category; `fieldTemplate` only when there are labels, `icon` only when given. */
export function buildCategory(name: string, color: string, icon: string | undefined, fieldLabels: readonly string[]): Category {
  return {
    id: newId(),
    name,
    color,
    ...(icon !== undefined && { icon }),
    ...(fieldLabels.length > 0 && { fieldTemplate: [...fieldLabels] }),
    createdAt: nowIso(),
  };
}

/** An entity whose custom fields follow its category's template, with empty values. */
export function buildEntity(categories: readonly Category[], categoryId: string, name: string): Entity {
  const now = nowIso();
  const template = categories.find((category) => category.id === categoryId)?.fieldTemplate ?? [];
  return {
    id: newId(),
    categoryId,
    name,
    aliases: [],
    summary: "",
    tags: [],
    customFields: template.map((label) => ({ label, value: "" })),
    relations: [],
    createdAt: now,
    updatedAt: now,
  };
}

/** A chapter that sorts after every existing one: one more than the largest `order`, 0 for the first. */
export function buildChapter(chapters: readonly Chapter[], title: string): Chapter {
  const now = nowIso();
  const orders = chapters.map((chapter) => chapter.order).filter(Number.isFinite);
  const order = orders.length === 0 ? 0 : Math.max(...orders) + 1;
  return { id: newId(), title, order, content: EMPTY_DOC, tags: [], createdAt: now, updatedAt: now };
}

export function buildTag(name: string): Tag {
  return { id: newId(), name };
}
