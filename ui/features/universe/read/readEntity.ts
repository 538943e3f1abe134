import type { CustomField, Entity, Relation } from "../model";
import { readRichText } from "./readRichText";
import { isRecord, listOf, readOnce, textOrEmpty, texts, withReadValues } from "./storedValues";

function readCustomField(value: unknown): CustomField | undefined {
  if (!isRecord(value)) return undefined;
  return withReadValues<CustomField>(value, {
    label: textOrEmpty(value.label),
    value: textOrEmpty(value.value),
    private: typeof value.private === "boolean" ? value.private : undefined,
  });
}

// A relation without its own identifier or a target identifier cannot be shown or removed: it is left out.
function readRelation(value: unknown): Relation | undefined {
  if (!isRecord(value) || typeof value.id !== "string" || typeof value.targetEntityId !== "string") return undefined;
  return withReadValues<Relation>(value, { label: textOrEmpty(value.label) });
}

/** A stored entity as the views expect it; see `storedValues`. */
export const readEntity = readOnce((stored) =>
  withReadValues<Entity>(stored, {
    categoryId: textOrEmpty(stored.categoryId),
    name: textOrEmpty(stored.name),
    aliases: texts(stored.aliases),
    summary: textOrEmpty(stored.summary),
    tags: texts(stored.tags),
    customFields: listOf(stored.customFields, readCustomField),
    relations: listOf(stored.relations, readRelation),
    createdAt: textOrEmpty(stored.createdAt),
    updatedAt: textOrEmpty(stored.updatedAt),
    content: readRichText(stored.content),
  }),
);
