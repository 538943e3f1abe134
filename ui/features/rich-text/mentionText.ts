import type { EntityNameResolver } from "./entityNameResolver";
import type { RichTextNode } from "./RichTextDocument";

/** The resolver used when a caller gives none: every unlabelled mention shows nothing. */
export const noEntityNames: EntityNameResolver = () => "";

/** What an `entityMention` node shows: its non-empty label, else the resolved name of its entity. */
export function mentionText(mention: RichTextNode, resolveName: EntityNameResolver): string {
  const label = mention.attrs?.label;
  if (typeof label === "string" && label !== "") return label;
  const entityId = mention.attrs?.entityId;
  return typeof entityId === "string" ? resolveName(entityId) : "";
}
