import { fileService, pathService } from "../../host";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { keepCopy, type CopyReason } from "./recoveryCopyStore";
import { autosaveFileBytes, parseAutosaveFile } from "./model";
import type { OpenedFileKeys } from "./openedFileKeys";

const AUTOSAVE_FILE_NAME = "autosave.fabulano.json";

export const AUTOSAVE_INTERVAL_MS = 30_000;

/** The slot in the application data directory, which is created when missing. */
export async function autosavePath(): Promise<string> {
  const directory = await pathService.appDataDirectory();
  if (!(await fileService.exists(directory))) await fileService.makeDirectory(directory, { recursive: true });
  return pathService.join(directory, AUTOSAVE_FILE_NAME);
}

interface SlotCopy {
  universe: Universe;
  text: string;
}

// A slot that does not hold a universe is nothing to keep; one that cannot be read fails.
async function readSlot(): Promise<SlotCopy | null> {
  const path = await autosavePath();
  if (!(await fileService.exists(path))) return null;
  const text = await fileService.readText(path);
  try {
    return { universe: parseAutosaveFile(text), text };
  } catch {
    return null;
  }
}

/**
 * The autosave slot as one page writes it: the one file every open document's work is autosaved to, and what
 * the page knows of whose work it holds. A page that starts (see DocumentFiles) learns that from the disk again.
 * `openFileKeys`: the keys of the file the open document was opened from, carried through the slot beside its
 * universe so that saving recovered work writes them back.
 */
export class AutosaveSlot {
  readonly #writesInFlight = new Set<Promise<void>>();
  // The universe whose work the slot may hold and nowhere else: the one found there at start, or the last one
  // written there since it was saved. Null when nothing in the slot would be missed; not known until the slot is
  // first read or written.
  #unsavedWorkOf: string | null | undefined;
  #checks: Promise<unknown> = Promise.resolve();
  readonly #openFileKeys: () => OpenedFileKeys | undefined;

  constructor(openFileKeys: () => OpenedFileKeys | undefined = () => undefined) {
    this.#openFileKeys = openFileKeys;
  }

  // One look at the slot at a time, so that two writes never both move the same copy aside.
  #oneCheckAtATime<Result>(check: () => Promise<Result>): Promise<Result> {
    const next = this.#checks.then(check);
    this.#checks = next.catch(() => undefined);
    return next;
  }

  async #learnOwner(): Promise<string | null> {
    if (this.#unsavedWorkOf === undefined) this.#unsavedWorkOf = (await readSlot())?.universe.id ?? null;
    return this.#unsavedWorkOf;
  }

  // Moves the slot's copy to a kept copy of its own: written whole before the slot is removed.
  async #moveAside(reason: CopyReason): Promise<void> {
    const copy = await readSlot();
    if (copy !== null) await keepCopy(copy.universe, copy.text, reason);
    const path = await autosavePath();
    if (await fileService.exists(path)) await fileService.remove(path);
    this.#unsavedWorkOf = null;
  }

  // A slot write still on its way would bring the copy back after it was deleted.
  async #writesSettled(): Promise<void> {
    await Promise.allSettled([...this.#writesInFlight]);
  }

  /**
   * Moves the slot's copy to a kept copy, offered at the next start, and empties the slot; `reason`: whether the
   * writer asked to keep it or it makes room. Fails, leaving the slot as it was, when the kept copy cannot be
   * written.
   */
  async setAside(reason: CopyReason): Promise<void> {
    await this.#writesSettled();
    await this.#oneCheckAtATime(() => this.#moveAside(reason));
  }

  /**
   * Records the writing progress, then writes the open universe to the slot, unsaved or not; the unsaved mark
   * stays as it is. When the slot may hold another universe's unsaved work, that is first moved to a kept copy;
   * when it cannot be, nothing is written and the write fails.
   */
  async write(): Promise<void> {
    universeStore.getState().recordWritingProgress();
    const universe = universeStore.getState().universe;
    if (universe === null) return;
    const write = this.#oneCheckAtATime(async () => {
      const owner = await this.#learnOwner();
      if (owner !== null && owner !== universe.id) await this.#moveAside("movedAside");
      this.#unsavedWorkOf = universe.id;
    })
      .then(() => Promise.all([autosavePath(), autosaveFileBytes(universe, this.#openFileKeys())]))
      .then(([path, text]) => fileService.writeText(path, text));
    this.#writesInFlight.add(write);
    try {
      await write;
    } finally {
      this.#writesInFlight.delete(write);
    }
  }

  /** The universe of this identifier was saved: what the slot holds of it is on disk in its file as well. */
  workSaved(universeId: string): void {
    if (this.#unsavedWorkOf === universeId) this.#unsavedWorkOf = null;
  }

  /** The universe in the slot, or null when there is none; fails when the slot cannot be read. */
  async read(): Promise<Universe | null> {
    await this.#writesSettled();
    const path = await autosavePath();
    if (!(await fileService.exists(path))) return null;
    const universe = parseAutosaveFile(await fileService.readText(path));
    if (this.#unsavedWorkOf === undefined) this.#unsavedWorkOf = universe.id;
    return universe;
  }

  /**
   * Removes the slot when it exists, unless it may hold the unsaved work of another universe than the open
   * one, which only that universe's own discard removes.
   */
  delete(): Promise<void> {
    return this.deleteOf(universeStore.getState().universe?.id ?? null);
  }

  /** Removes the slot when it holds nothing but what the universe of this identifier would miss. */
  async deleteOf(universeId: string | null): Promise<void> {
    await this.#writesSettled();
    await this.#oneCheckAtATime(async () => {
      const owner = await this.#learnOwner();
      if (owner !== null && owner !== universeId) return;
      const path = await autosavePath();
      if (await fileService.exists(path)) await fileService.remove(path);
      this.#unsavedWorkOf = null;
    });
  }
}

/**
 * Writes `slot` every interval while the open document is unsaved; returns the function that
 * stops it. A tick does not wait for the write of the one before.
 */
export function startAutosaveTimer(slot: AutosaveSlot, intervalMs = AUTOSAVE_INTERVAL_MS): () => void {
  const timer = setInterval(() => {
    if (!universeStore.getState().isDirty) return;
    slot.write().catch((error: unknown) => console.error("Falha ao salvar automaticamente:", error));
  }, intervalMs);
  return () => clearInterval(timer);
}

/** Whether the slot holds later work on the same universe than the one open. */
export function isAutosaveNewer(open: Universe, autosaved: Universe): boolean {
  if (open.id !== autosaved.id) return false;
  const openTime = Date.parse(open.updatedAt);
  const autosavedTime = Date.parse(autosaved.updatedAt);
  return !Number.isNaN(openTime) && !Number.isNaN(autosavedTime) && autosavedTime > openTime;
}
