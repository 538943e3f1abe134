import { createStore } from "zustand";
import type { Category, Entity } from "../universe/model";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { recordById } from "./recordById";

interface MentionTargets {
  entities: readonly Entity[];
  categories: readonly Category[];
}

const NONE: readonly never[] = [];

function targetsOf(universe: { entities: Entity[]; categories: Category[] } | null): MentionTargets {
  return { entities: universe?.entities ?? NONE, categories: universe?.categories ?? NONE };
}

/**
 * The entity and category lists of the open universe, changing only when one of them does. Every keystroke
 * changes the store; thousands of chips listening here instead are not even asked.
 */
const mentionTargetStore = createStore<MentionTargets>(() => targetsOf(readUniverse(universeStore.getState().universe)));

universeStore.subscribe(({ universe }) => {
  const next = targetsOf(readUniverse(universe));
  const current = mentionTargetStore.getState();
  if (next.entities !== current.entities || next.categories !== current.categories) mentionTargetStore.setState(next);
});

/** The mentioned entity and its category as they stand now. */
export function mentionTarget(entityId: string | null): { entity?: Entity; category?: Category } {
  const targets = mentionTargetStore.getState();
  const entity = entityId === null ? undefined : recordById(targets.entities, entityId);
  return { entity, category: entity === undefined ? undefined : recordById(targets.categories, entity.categoryId) };
}

/** Calls `changed` whenever the entity or category list changes; returns the function that stops it. */
export function watchMentionTargets(changed: () => void): () => void {
  return mentionTargetStore.subscribe(changed);
}
