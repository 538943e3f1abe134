import { newId } from "../rich-text/newId";
import type { Relation } from "../universe/model";
import { universeStore } from "../universe/store";

/** Appends a relation to an entity's own list. */
function appendRelation(entityId: string, relation: Relation): void {
  const { universe, updateEntity } = universeStore.getState();
  const relations = universe?.entities.find((entity) => entity.id === entityId)?.relations ?? [];
  updateEntity(entityId, { relations: [...relations, relation] });
}

/**
 * Relates two entities with one label: a record on each side, each with its own id. The two records are
 * independent afterwards, and nothing stops the same pair from being related again.
 */
export function addPairedRelation(entityId: string, targetEntityId: string, label: string): void {
  appendRelation(entityId, { id: newId(), targetEntityId, label });
  appendRelation(targetEntityId, { id: newId(), targetEntityId: entityId, label });
}
