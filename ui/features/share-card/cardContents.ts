import type { SharedExcerpt } from "../snapshots/SharedExcerpt";
import type { Entity, Universe } from "../universe/model";
import type { ShareCardContent } from "./ShareCardContent";
import { truncateForCard } from "./truncateForCard";
import { shownName } from "../../frame/shownName";

const ENTITY_ATTRIBUTION_MAX = 160;
const MILESTONE_BODY_MAX = 200;

/** A passage of a chapter, attributed to the universe and the chapter, either left out when empty. */
export function quoteCard(text: string, universe: Pick<Universe, "name">, chapterTitle: string): ShareCardContent {
  const attribution = [universe.name, chapterTitle].filter((part) => part !== "").join(" · ");
  return { kind: "quote", body: truncateForCard(text), attribution };
}

/**
 * An entity under its category's name and in its colour, attributed to its summary; a summary that is blank
 * after trimming counts as none, and the universe's name stands in for it.
 */
export function entityCard(entity: Entity, universe: Pick<Universe, "name" | "categories">): ShareCardContent {
  const category = universe.categories.find((candidate) => candidate.id === entity.categoryId);
  const summary = entity.summary.trim() === "" ? universe.name : entity.summary;
  return {
    kind: "entity",
    ...(category && { eyebrow: shownName(category.name) }),
    body: shownName(entity.name),
    attribution: truncateForCard(summary, ENTITY_ATTRIBUTION_MAX),
    ...(category && { categoryColor: category.color }),
    sourceId: entity.id,
  };
}

/** A milestone of the overview, attributed to the universe. */
export function milestoneCard(text: string, universe: Pick<Universe, "name">): ShareCardContent {
  return { kind: "milestone", body: truncateForCard(text, MILESTONE_BODY_MAX), attribution: universe.name };
}

/**
 * The card of an excerpt shared before. An entity that still exists is shown as it is now; a quote keeps the
 * attribution it had when it was saved.
 */
export function cardFromExcerpt(
  excerpt: SharedExcerpt,
  universe: Pick<Universe, "name" | "categories" | "entities">,
): ShareCardContent {
  switch (excerpt.kind) {
    case "entity": {
      const entity =
        excerpt.sourceId === undefined
          ? universe.entities.find((candidate) => candidate.name === excerpt.text)
          : universe.entities.find((candidate) => candidate.id === excerpt.sourceId);
      return entity ? entityCard(entity, universe) : { kind: "entity", body: excerpt.text, attribution: universe.name };
    }
    case "milestone":
      return milestoneCard(excerpt.text, universe);
    case "quote":
      return { kind: "quote", body: truncateForCard(excerpt.text), attribution: excerpt.sourceTitle ?? universe.name };
  }
}

/** The one-line label of an excerpt shared before. */
export function excerptLabel(excerpt: SharedExcerpt): string {
  switch (excerpt.kind) {
    case "entity":
      return excerpt.sourceTitle === undefined ? excerpt.text : `${excerpt.sourceTitle} · ${excerpt.text}`;
    case "milestone":
      return excerpt.text;
    case "quote":
      return `“${excerpt.text}”`;
  }
}
