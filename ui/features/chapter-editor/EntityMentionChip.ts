import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { NodeView } from "@tiptap/pm/view";
import { shownName } from "../../frame/shownName";
import { currentDictionary, LocaleStore } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { mentionTarget, watchMentionTargets } from "./mentionTargetStore";

// The events the editor itself handles on a chip: the press that selects it and the clipboard's.
const EDITOR_EVENTS = new Set(["mousedown", "copy", "cut", "paste", "drop"]);

const nonEmpty = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

/**
 * The chip of one mention. It follows its own entity and category, so renaming the entity renames its
 * unlabelled chips; a chip whose entity is gone stays in the text, drawn as removed. It is plain DOM drawn with
 * the text around it, so that a long text's first layout already holds every chip's name.
 */
export function entityMentionChip(initial: ProseMirrorNode): NodeView {
  let node = initial;
  const dom = document.createElement("span");
  dom.contentEditable = "false";
  const shownEntity = () => mentionTarget(nonEmpty(node.attrs.entityId)).entity;

  // Only what differs is written: every chip is asked again at each change of the stores it follows.
  const draw = () => {
    const { entity, category } = mentionTarget(nonEmpty(node.attrs.entityId));
    const label = nonEmpty(node.attrs.label);
    const highlighted = entity !== undefined && NavigationRequestStore.getState().highlightedEntityId === entity.id;
    const className =
      entity === undefined
        ? "entity-mention entity-mention-broken"
        : highlighted
          ? "entity-mention entity-mention-found"
          : "entity-mention";
    const shown = shownName(label ?? entity?.name ?? currentDictionary().editor.mentionRemoved);
    if (dom.className !== className) dom.className = className;
    if (dom.textContent !== shown) dom.textContent = shown;
    if (entity === undefined) delete dom.dataset.entityId;
    else if (dom.dataset.entityId !== entity.id) dom.dataset.entityId = entity.id;
    const color = category?.color ?? "";
    if (dom.style.getPropertyValue("--mention-color") !== color) dom.style.setProperty("--mention-color", color);
  };
  draw();
  const stopFollowing = [watchMentionTargets(draw), NavigationRequestStore.subscribe(draw), LocaleStore.subscribe(draw)];

  dom.addEventListener("click", (event) => {
    const entity = shownEntity();
    if (entity === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    NavigationRequestStore.getState().requestEntity(entity.id);
  });

  return {
    dom,
    update(next) {
      if (next.type !== node.type) return false;
      node = next;
      draw();
      return true;
    },
    selectNode: () => dom.classList.add("ProseMirror-selectednode"),
    deselectNode: () => dom.classList.remove("ProseMirror-selectednode"),
    stopEvent: (event) => !EDITOR_EVENTS.has(event.type),
    ignoreMutation: () => true,
    destroy: () => stopFollowing.forEach((stop) => stop()),
  };
}
