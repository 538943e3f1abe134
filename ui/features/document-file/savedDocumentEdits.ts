import { CHANGED_ON_DISK, EDIT_REFUSED, fileService, type KeptWrite } from "../../host";
import type { Universe } from "../universe/model";
import type { WrittenFile } from "./documentJsonBytes";
import { documentFilePieces } from "./model";
import type { OpenedFileKeys } from "./openedFileKeys";

const isRefusal = (error: unknown) => typeof error === "string" && error.startsWith(EDIT_REFUSED);

// The host's own failures are its texts; a write it refused over another program's change wrote nothing.
const hostWroteOrTried = (error: unknown) => typeof error === "string" && !error.startsWith(CHANGED_ON_DISK);

/** Whether a save writes over a change another program made to the file: the writer's answer, or a path they chose. */
export type OtherProgramsChange = "refuse" | "overwrite";

interface SaveBase {
  kept: KeptWrite;
  written: WrittenFile;
}

/**
 * The saves of one document: the version of its file it goes on from, so that a save over another program's change
 * is told from one over its own; and the last document text one wrote, as the host keeps it, so that the next save
 * of the same file sends only what changed.
 */
export class SavedDocumentEdits {
  // Nothing while a save is under way, or after one failed.
  #last: ({ path: string } & SaveBase) | null = null;
  // Saves started so far, to tell whether one came after a base was taken.
  #saves = 0;
  // The id of the read the document was opened from, or of the last write of a save of it: the host knows that
  // version of the file by it. Another document's read of the same file is no version of this document's.
  #seenAs: string | undefined;

  /** The document was opened from the read of its file the host knows as `keptAs`: its saves go on from it. */
  sawFile(keptAs: string): void {
    this.#seenAs = keptAs;
  }

  /**
   * Writes the universe's document text, with `openedKeys` (those of the file it was opened from), to `path`,
   * replacing the file: as an edit of the last text saved there when the host still keeps it as it was written,
   * else whole. The file holds the same bytes either way. With "refuse", fails with the host's CHANGED_ON_DISK
   * text, the file untouched, when another program changed it since the version this document goes on from.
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
    try {
      this.#last = { path, ...(await this.#write(path, universe, otherProgramsChange, openedKeys, base, keepAs)) };
    } catch (error) {
      // The file as a failed write left it is this host's own version too, not another program's change.
      if (hostWroteOrTried(error)) this.#seenAs = keepAs;
      throw error;
    }
    this.#seenAs = keepAs;
  }

  async #write(
    path: string,
    universe: Universe,
    otherProgramsChange: OtherProgramsChange,
    openedKeys: OpenedFileKeys | undefined,
    base: SaveBase | null,
    keepAs: string,
  ): Promise<SaveBase> {
    if (base !== null) {
      const { pieces, written } = await documentFilePieces(universe, base.written, openedKeys);
      try {
        await fileService.writeEdit(path, base.kept, pieces, keepAs);
        return { kept: { id: keepAs, length: written.length }, written };
      } catch (error) {
        if (!isRefusal(error)) throw error;
      }
    }
    const { pieces, written } = await documentFilePieces(universe, null, openedKeys);
    const whole = pieces as readonly Uint8Array<ArrayBuffer>[];
    // An edit is refused by a file changed on disk: only a whole write can go over another program's change.
    if (otherProgramsChange === "refuse") await fileService.writeTextIfUnchanged(path, whole, keepAs, this.#seenAs);
    else await fileService.writeText(path, whole, keepAs);
    return { kept: { id: keepAs, length: written.length }, written };
  }

  /**
   * Writes, without saving anything, the text of the records of `universe` that a save of it to `path` would write
   * anew, so that a save soon after, of the same records and little more, only writes that little; and has the host
   * read ahead the base of that save's edit. Fails never: a record that cannot be written fails the save itself.
   */
  async writeChangedRecordsAhead(path: string, universe: Universe): Promise<void> {
    const base = this.#last?.path === path ? this.#last.written : null;
    // A base the host kept of the file's read is read from the file again for the edit: meanwhile, not after.
    const readingBase = base === null ? undefined : fileService.readEditBaseAhead(path).catch(() => undefined);
    await Promise.all([documentFilePieces(universe, base).catch(() => undefined), readingBase]);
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
