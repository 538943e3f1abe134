import { whenIdle } from "../../frame/whenIdle";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { documentFileLayoutIn } from "./model";
import type { DocumentText } from "./openedFileBase";
import type { OpenedFileKeys } from "./openedFileKeys";
import { SavedDocumentEdits, type OtherProgramsChange } from "./savedDocumentEdits";

/**
 * The file side of one document the store opened (one document generation): the keys of the file it was opened
 * from, and what its saves go on from. Each document the store opens gets its own (see DocumentFiles), so nothing
 * one document learned of its file reaches a save of another.
 */
export class OpenDocument {
  readonly generation = universeStore.getState().documentGeneration;
  #fileKeys: OpenedFileKeys | undefined;
  readonly #edits = new SavedDocumentEdits();
  #cancelLearning = () => {};

  /** Whether this is still the store's open document. */
  isOpen(): boolean {
    return universeStore.getState().documentGeneration === this.generation;
  }

  /**
   * The keys of the file the document was opened from, beside the universe: a file another program or a later
   * version wrote may hold keys of its own, written back by every save of the document, where they stood. None for
   * a document opened otherwise.
   */
  get fileKeys(): OpenedFileKeys | undefined {
    return this.#fileKeys;
  }

  /** Keeps `keys` as the keys of the file the document was opened from. */
  keepFileKeys(keys: OpenedFileKeys | undefined): void {
    this.#fileKeys = keys;
  }

  /** The document was opened from `read` of its file: its saves go on from that version of the file. */
  openedFrom(read: DocumentText): void {
    this.#edits.sawFile(read.keptAs);
  }

  /** Writes `universe` to `path` as a save of this document (see SavedDocumentEdits.save), with its file's keys. */
  saveFile(path: string, universe: Universe, otherProgramsChange: OtherProgramsChange): Promise<void> {
    return this.#edits.save(path, universe, otherProgramsChange, this.#fileKeys);
  }

  /** Writes ahead what a save of `universe` to `path` would write anew (see SavedDocumentEdits). */
  writeChangedRecordsAhead(path: string, universe: Universe): Promise<void> {
    return this.#edits.writeChangedRecordsAhead(path, universe);
  }

  /**
   * Once the page is idle after `universe` opened from the file at `path` as `read`, finds where each of its records
   * sits in that text, so that the first save of the document is an edit of the file, as the saves after it are.
   * Nothing comes of it when the text is not exactly what this version writes of the universe (a file another version
   * or a person wrote), or when a save came first or the document was replaced: the first save is then whole.
   */
  learnOpenedFile(path: string, read: DocumentText, universe: Universe): void {
    this.#cancelLearning();
    const saves = this.#edits.savesSoFar();
    this.#cancelLearning = whenIdle(async () => {
      const written = await documentFileLayoutIn(universe, read.text, this.#fileKeys);
      if (written === null || !this.isOpen()) return;
      this.#edits.adoptOpenedFile(path, { id: read.keptAs, length: written.length }, written, saves);
    });
  }

  /** Calls off what is still to be learnt of the document's file: another document replaced it. */
  close(): void {
    this.#cancelLearning();
  }
}
