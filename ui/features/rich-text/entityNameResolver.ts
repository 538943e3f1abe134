import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";

/** Maps an entity identifier to the name a mention of it shows. */
export type EntityNameResolver = (entityId: string) => string;

/**
 * Resolves identifiers to the current names of the universe's entities, and identifiers of entities that are
 * gone (or have no name) to the removed-entity text of the language current when the resolver is made.
 */
export function entityNameResolver(universe: Pick<Universe, "entities">): EntityNameResolver {
  const removedEntity = currentDictionary().common.removedEntity;
  const names = new Map<string, string | undefined>();
  for (const entity of universe.entities) {
    // The first entity with an identifier wins, as a linear search would find it.
    if (!names.has(entity.id)) names.set(entity.id, entity.name);
  }
  return (entityId) => names.get(entityId) ?? removedEntity;
}
