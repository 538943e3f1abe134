import { EDIT_REFUSED, fileService, type KeptWrite } from "../../host";
import type { Universe } from "../universe/model";
import type { WrittenFile } from "./documentJsonBytes";
import { documentFilePieces } from "./model";
import type { OpenedFileKeys } from "./openedFileKeys";

const isRefusal = (error: unknown) => typeof error === "string" && error.startsWith(EDIT_REFUSED);

/** Whether a save writes over a change another program made to the file: the writer's answer, or a path they chose. */
export type OtherProgramsChange = "refuse" | "overwrite";

/**
 * The saves of one document: the last document text one wrote, as the host keeps it, so that the next save of the
 * same file sends only what changed.
 */
export class SavedDocumentEdits {
  // Nothing while a save is under way, or after one failed.
  #last: { path: string; kept: KeptWrite; written: WrittenFile } | null = null;
  // Saves started so far, to tell whether one came after a base was taken.
  #saves = 0;

  /**
   * Writes the universe's document text, with `openedKeys` (those of the file it was opened from), to `path`,
   * replacing the file: as an edit of the last text saved there when the host still keeps it as it was written,
   * else whole. The file holds the same bytes either way. With "refuse", fails with the host's CHANGED_ON_DISK
   * text, the file untouched, when another program changed it since the host last read or wrote it.
   */
  async save(
    path: string,
    universe: Universe,
    otherProgramsChange: OtherProgramsChange,
    openedKeys?: OpenedFileKeys,
  ): Promise<void> {
    this.#saves += 1;
    const base = this.#last?.path === path ? this.#last : null;
    this.#last = null;
    const keepAs = crypto.randomUUID();
    if (base !== null) {
      const { pieces, written } = await documentFilePieces(universe, base.written, openedKeys);
      try {
        await fileService.writeEdit(path, base.kept, pieces, keepAs);
        this.#last = { path, kept: { id: keepAs, length: written.length }, written };
        return;
      } catch (error) {
        if (!isRefusal(error)) throw error;
      }
    }
    const { pieces, written } = await documentFilePieces(universe, null, openedKeys);
    const whole = pieces as readonly Uint8Array<ArrayBuffer>[];
    // An edit is refused by a file changed on disk: only a whole write can go over another program's change.
    if (otherProgramsChange === "refuse") await fileService.writeTextIfUnchanged(path, whole, keepAs);
    else await fileService.writeText(path, whole, keepAs);
    this.#last = { path, kept: { id: keepAs, length: written.length }, written };
  }

  /**
   * Writes, without saving anything, the text of the records of `universe` that a save of it to `path` would write
   * anew, so that a save soon after, of the same records and little more, only writes that little. Fails never: a
   * record that cannot be written fails the save itself.
   */
  async writeChangedRecordsAhead(path: string, universe: Universe): Promise<void> {
    const base = this.#last?.path === path ? this.#last.written : null;
    await documentFilePieces(universe, base).catch(() => undefined);
  }

  /** A mark of the saves started so far, for `adoptOpenedFile`. */
  savesSoFar(): number {
    return this.#saves;
  }

  /**
   * Takes `written`, where everything sits in the file at `path` as it was opened, which the host keeps as `kept`,
   * as the base of the next save of `path`; unless a save started after `mark` (see `savesSoFar`): what that save
   * wrote, or failed to, is what the next one goes on from.
   */
  adoptOpenedFile(path: string, kept: KeptWrite, written: WrittenFile, mark: number): void {
    if (this.#saves === mark) this.#last = { path, kept, written };
  }
}
