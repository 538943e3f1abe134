import { nextTask } from "../../frame/nextTask";
import { currentDictionary } from "../../i18n";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { Universe } from "../universe/model";
import type { SnapshotPayload, SnapshotText } from "./VersionSnapshot";

// A stored list may hold values that are not records, or records without an identifier (a hand-edited file):
// no text of theirs can be restored, so none is kept. The texts themselves are kept as they are stored.
const identified = <Record extends { id: string }>(records: readonly Record[]) =>
  records.filter((record) => typeof (record as Record | null)?.id === "string");

/** Every chapter's text and every written entity description, each list sorted by identifier. */
export function buildSnapshotPayload(universe: Pick<Universe, "chapters" | "entities">): SnapshotPayload {
  const collator = new Intl.Collator(currentDictionary().intlLocale);
  const byId = (first: SnapshotText, second: SnapshotText) => collator.compare(first.id, second.id);
  const chapters = identified(universe.chapters)
    .map(
      (chapter): SnapshotText =>
        chapter.content === undefined ? { id: chapter.id } : { id: chapter.id, content: chapter.content },
    )
    .sort(byId);
  const entities = identified(universe.entities)
    .filter((entity) => entity.content !== undefined)
    .map((entity): SnapshotText => ({ id: entity.id, content: entity.content }))
    .sort(byId);
  return { chapters, entities };
}

/** The compact JSON text that is hashed and compressed; both depend on it character for character. */
export function snapshotPayloadText(payload: SnapshotPayload): string {
  return JSON.stringify(payload);
}

// Documents are replaced, never changed in place, so a document's JSON is good for as long as it lives.
const documentTexts = new WeakMap<RichTextDocument, string>();
const STEP_MS = 30;

/**
 * `snapshotPayloadText` of the payload as pieces that join into it, written in steps that leave the page free to
 * draw between them, with the JSON of every document written before taken as it was (a piece of its own).
 */
export async function snapshotPayloadPiecesInSteps(payload: SnapshotPayload): Promise<string[]> {
  let stepStart = performance.now();
  const pieces: string[] = [];
  const listPieces = async (texts: SnapshotText[]) => {
    for (const [index, { id, content }] of texts.entries()) {
      const separator = index === 0 ? "" : ",";
      if (content === undefined) {
        pieces.push(`${separator}{"id":${JSON.stringify(id)}}`);
        continue;
      }
      // A hand-edited file may hold a text that is no object; it is written as it stands, and not kept.
      const kept = typeof content === "object" && content !== null;
      let json = kept ? documentTexts.get(content) : undefined;
      if (json === undefined) {
        json = JSON.stringify(content);
        if (kept) documentTexts.set(content, json);
        if (performance.now() - stepStart > STEP_MS) {
          await nextTask();
          stepStart = performance.now();
        }
      }
      pieces.push(`${separator}{"id":${JSON.stringify(id)},"content":`, json, "}");
    }
  };
  pieces.push('{"chapters":[');
  await listPieces(payload.chapters);
  pieces.push('],"entities":[');
  await listPieces(payload.entities);
  pieces.push("]}");
  return pieces;
}

/** `snapshotPayloadPiecesInSteps` joined: the payload text. */
export async function snapshotPayloadTextInSteps(payload: SnapshotPayload): Promise<string> {
  return (await snapshotPayloadPiecesInSteps(payload)).join("");
}
