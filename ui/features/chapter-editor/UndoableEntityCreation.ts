import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { isHistoryTransaction } from "@tiptap/pm/history";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import type { Entity } from "../universe/model";
import { hasId } from "../universe/recordList";
import { universeStore } from "../universe/store";

interface CreatedEntities {
  /** Entities made from a selection in this editor; the record while an undo has taken it out, else null. */
  created: Map<string, Entity | null>;
}

function mentions(doc: ProseMirrorNode, entityId: string): boolean {
  let found = false;
  doc.descendants((node) => {
    if (found) return false;
    if (node.type.name === ENTITY_MENTION && node.attrs.entityId === entityId) found = true;
    return !found;
  });
  return found;
}

/**
 * Makes an entity created from selected text part of the editor's undo step that put its chip in: undoing the
 * last of its chips removes the entity from the universe, redoing it puts the same record back.
 */
export const UndoableEntityCreation = Extension.create<object, CreatedEntities>({
  name: "undoableEntityCreation",

  addStorage() {
    return { created: new Map() };
  },

  onTransaction({ transaction }) {
    const { created } = this.storage;
    if (created.size === 0 || !transaction.docChanged || !isHistoryTransaction(transaction)) return;
    const store = universeStore.getState();
    for (const [entityId, takenOut] of created) {
      const before = mentions(transaction.before, entityId);
      const after = mentions(transaction.doc, entityId);
      if (before && !after && takenOut === null) {
        const entity = store.universe?.entities.find(hasId(entityId));
        if (entity === undefined) continue;
        created.set(entityId, entity);
        store.deleteEntity(entityId);
      } else if (!before && after && takenOut !== null) {
        created.set(entityId, null);
        store.putBackEntity(takenOut);
      }
    }
  },
});

declare module "@tiptap/core" {
  interface Storage {
    undoableEntityCreation: CreatedEntities;
  }
}
