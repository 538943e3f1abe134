import { universeStore } from "../universe/store";
import type { DocumentFile } from "./model";

/** The keys of an opened document file in their order, with their values; the universe's own is left out. */
export type OpenedFileKeys = Readonly<Record<string, unknown>>;

// A file another program or a later version wrote may hold keys of its own beside the universe. They are kept
// for the document opened from it, as long as it stays open (its generation of the store), and written back by
// every save of it, where they stood.
let opened: { generation: number; keys: OpenedFileKeys } | null = null;

/** The keys of a document file, to be kept by `keepOpenedFileKeys`. */
export const fileKeysOf = (file: DocumentFile): OpenedFileKeys => ({ ...file, universe: null });

/** Keeps `keys` for the document the store has just opened (none: the document has no file keys of its own). */
export function keepOpenedFileKeys(keys: OpenedFileKeys | undefined): void {
  opened = keys === undefined ? null : { generation: universeStore.getState().documentGeneration, keys };
}

/** The keys of the file the document of `generation` was opened from; none for a document opened otherwise. */
export function openedFileKeys(generation: number): OpenedFileKeys | undefined {
  return opened?.generation === generation ? opened.keys : undefined;
}
