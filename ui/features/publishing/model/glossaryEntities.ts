import type { Entity, Universe } from "../../universe/model";
import { ENTITY_MENTION, type RichTextNode } from "../../rich-text/RichTextDocument";
import { listIncludedChapters } from "./chapterSelection";
import type { PublishSettings } from "./PublishSettings";

type GlossarySources = Pick<Universe, "chapters" | "entities">;
type GlossaryChoices = Pick<PublishSettings, "chapterOrder" | "excludedChapterIds" | "glossary">;

/** Adds the entity id of every mention in the tree (depth first) to `ids`; empty ids are skipped. */
export function collectMentionedEntityIds(node: RichTextNode, ids: Set<string>): void {
  if (node.type === ENTITY_MENTION) {
    const entityId = node.attrs?.entityId;
    if (typeof entityId === "string" && entityId !== "") ids.add(entityId);
  }
  for (const child of node.content ?? []) collectMentionedEntityIds(child, ids);
}

// Letters that differ only in case or accents compare equal; the web view's own locale decides the rest.
const byName = new Intl.Collator(undefined, { sensitivity: "base" });

function mentionedEntities(universe: GlossarySources, settings: GlossaryChoices, excludedCategories: Set<string>) {
  const ids = new Set<string>();
  for (const chapter of listIncludedChapters(universe, settings)) collectMentionedEntityIds(chapter.content, ids);
  return universe.entities.filter((entity) => ids.has(entity.id) && !excludedCategories.has(entity.categoryId));
}

/**
 * The glossary: entities mentioned in the book's chapters (descriptions do not count), outside the excluded
 * categories, sorted by name; equal names keep their stored order.
 */
export function glossaryEntities(universe: GlossarySources, settings: GlossaryChoices): Entity[] {
  const excluded = new Set(settings.glossary.excludedCategoryIds);
  return mentionedEntities(universe, settings, excluded).toSorted((first, second) => byName.compare(first.name, second.name));
}

/** How many mentioned entities each category holds, excluded categories included. */
export function glossaryCountsByCategory(universe: GlossarySources, settings: GlossaryChoices): Map<string, number> {
  const counts = new Map<string, number>();
  for (const entity of mentionedEntities(universe, settings, new Set())) {
    counts.set(entity.categoryId, (counts.get(entity.categoryId) ?? 0) + 1);
  }
  return counts;
}
