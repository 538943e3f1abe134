import { universeStore } from "../universe/store";
import { withTagAttached } from "./withTagAttached";

/** What a tag picker does to the record that owns it. */
export interface TagPickerActions {
  /** A typed name: the tag of that name apart from letter case, created when there is none. */
  onAdd(name: string): void;
  /** A chosen suggestion: exactly that tag, even when another one's name differs only in case. */
  onAttach(tagId: string): void;
  onRemove(tagId: string): void;
}

/** The picker's actions over a record's tag ids; `writeTags` stores a new list on the record. */
export function tagPickerActions(tagIds: string[], writeTags: (tagIds: string[]) => void): TagPickerActions {
  const attach = (tagId: string) => {
    const attached = withTagAttached(tagIds, tagId);
    if (attached !== tagIds) writeTags(attached);
  };
  return {
    onAdd: (name) => attach(universeStore.getState().ensureTag(name).id),
    onAttach: attach,
    onRemove: (tagId) => writeTags(tagIds.filter((id) => id !== tagId)),
  };
}
