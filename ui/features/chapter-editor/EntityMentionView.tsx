import { NodeViewWrapper, type ReactNodeViewProps } from "@tiptap/react";
import type { CSSProperties, MouseEvent } from "react";
import { watchDictionary } from "../../i18n";
import { NavigationRequestStore } from "../../shell/NavigationRequestStore";
import { useMentionTarget } from "./mentionTargetStore";

/**
 * The chip of one mention. It follows its own entity and category, so renaming the entity renames its
 * unlabelled chips; a chip whose entity is gone stays in the text, drawn as removed.
 */
export function EntityMentionView({ node }: ReactNodeViewProps) {
  const t = watchDictionary();
  const entityId = typeof node.attrs.entityId === "string" ? node.attrs.entityId : null;
  const label = typeof node.attrs.label === "string" && node.attrs.label !== "" ? node.attrs.label : null;
  const { entity, category } = useMentionTarget(entityId);
  const highlighted = NavigationRequestStore(
    (state) => entityId !== null && state.highlightedEntityId === entityId,
  );

  if (entity === undefined) {
    return (
      <NodeViewWrapper as="span" className="entity-mention entity-mention-broken" contentEditable={false}>
        {label ?? t.editor.mentionRemoved}
      </NodeViewWrapper>
    );
  }

  const open = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    NavigationRequestStore.getState().requestEntity(entity.id);
  };
  const style = category === undefined ? undefined : ({ "--mention-color": category.color } as CSSProperties);
  return (
    <NodeViewWrapper
      as="span"
      className={highlighted ? "entity-mention entity-mention-found" : "entity-mention"}
      data-entity-id={entity.id}
      style={style}
      contentEditable={false}
      onClick={open}
    >
      {label ?? entity.name}
    </NodeViewWrapper>
  );
}
