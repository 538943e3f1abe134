import type { DocumentFile } from "./model";

/** The keys of an opened document file in their order, with their values; the universe's own is left out. */
export type OpenedFileKeys = Readonly<Record<string, unknown>>;

/** The keys of a document file, to be kept by the document opened from it (see OpenDocument). */
export const fileKeysOf = (file: DocumentFile): OpenedFileKeys => ({ ...file, universe: null });
