import { fileService, pathService } from "../../host";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { autosaveFileBytes, parseAutosaveFile } from "./model";

const AUTOSAVE_FILE_NAME = "autosave.fabulano.json";

export const AUTOSAVE_INTERVAL_MS = 30_000;

const writesInFlight = new Set<Promise<void>>();
let copyKept = false;

/** The slot in the application data directory, which is created when missing. */
export async function autosavePath(): Promise<string> {
  const directory = await pathService.appDataDirectory();
  if (!(await fileService.exists(directory))) await fileService.makeDirectory(directory, { recursive: true });
  return pathService.join(directory, AUTOSAVE_FILE_NAME);
}

/**
 * Records the writing progress, then writes the open universe to the slot, unsaved or not;
 * the unsaved mark stays as it is. Writes nothing while the slot keeps a copy start-up offers.
 */
export async function writeAutosave(): Promise<void> {
  universeStore.getState().recordWritingProgress();
  const universe = universeStore.getState().universe;
  if (universe === null || copyKept) return;
  const write = Promise.all([autosavePath(), autosaveFileBytes(universe)]).then(([path, text]) => fileService.writeText(path, text));
  writesInFlight.add(write);
  try {
    await write;
  } finally {
    writesInFlight.delete(write);
  }
}

/**
 * Keeps the slot from being written over or deleted while start-up offers the copy it holds, and for the
 * rest of the session once the user keeps another universe's copy for the next start.
 */
export function keepAutosaveCopy(kept: boolean): void {
  copyKept = kept;
}

// A slot write still on its way would bring the copy back after it was deleted.
async function writesSettled(): Promise<void> {
  await Promise.allSettled([...writesInFlight]);
}

/** The universe in the slot, or null when there is none; fails when the slot cannot be read. */
export async function readAutosave(): Promise<Universe | null> {
  await writesSettled();
  const path = await autosavePath();
  if (!(await fileService.exists(path))) return null;
  return parseAutosaveFile(await fileService.readText(path));
}

/** Removes the slot when it exists and keeps no copy. */
export async function deleteAutosave(): Promise<void> {
  if (copyKept) return;
  await writesSettled();
  const path = await autosavePath();
  if (await fileService.exists(path)) await fileService.remove(path);
}

/** Removes the slot when it holds the universe of this identifier. */
export async function deleteAutosaveOf(universeId: string): Promise<void> {
  if ((await readAutosave())?.id === universeId) await deleteAutosave();
}

/**
 * Writes the slot every interval while the open document is unsaved; returns the function that
 * stops it. A tick does not wait for the write of the one before.
 */
export function startAutosaveTimer(intervalMs = AUTOSAVE_INTERVAL_MS): () => void {
  const timer = setInterval(() => {
    if (!universeStore.getState().isDirty) return;
    writeAutosave().catch((error: unknown) => console.error("Falha ao salvar automaticamente:", error));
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
