import type { Entity } from "../../../universe/model";

/**
 * The id Markdown readers (GitHub, GitLab, most editors' previews) give the heading of an entity's glossary
 * entry: its name in lower case, with everything but letters, digits, marks, spaces, "-" and "_" removed,
 * and each space made a "-".
 */
export function glossaryAnchor(entity: Pick<Entity, "name">): string {
  return entity.name
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{M}\p{N}\s_-]/gu, "")
    .replace(/\s/g, "-");
}
