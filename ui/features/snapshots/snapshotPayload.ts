import { currentDictionary } from "../../i18n";
import type { Universe } from "../universe/model";
import type { SnapshotPayload, SnapshotText } from "./VersionSnapshot";

/** Every chapter's text and every written entity description, each list sorted by identifier. */
export function buildSnapshotPayload(universe: Pick<Universe, "chapters" | "entities">): SnapshotPayload {
  const collator = new Intl.Collator(currentDictionary().intlLocale);
  const byId = (first: SnapshotText, second: SnapshotText) => collator.compare(first.id, second.id);
  const chapters = universe.chapters
    .map((chapter): SnapshotText =>
      chapter.content === undefined ? { id: chapter.id } : { id: chapter.id, content: chapter.content },
    )
    .sort(byId);
  const entities = universe.entities
    .filter((entity) => entity.content !== undefined)
    .map((entity): SnapshotText => ({ id: entity.id, content: entity.content }))
    .sort(byId);
  return { chapters, entities };
}

/** The compact JSON text that is hashed and compressed; both depend on it character for character. */
export function snapshotPayloadText(payload: SnapshotPayload): string {
  return JSON.stringify(payload);
}
