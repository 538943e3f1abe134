import { createStore, useStore } from "zustand";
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

/** The mentioned entity and its category, following both records. */
export function useMentionTarget(entityId: string | null): { entity?: Entity; category?: Category } {
  const entity = useStore(mentionTargetStore, (targets) =>
    entityId === null ? undefined : recordById(targets.entities, entityId),
  );
  const category = useStore(mentionTargetStore, (targets) =>
    entity === undefined ? undefined : recordById(targets.categories, entity.categoryId),
  );
  return { entity, category };
}
