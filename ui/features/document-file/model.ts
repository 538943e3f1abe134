import { version } from "../../../package.json";
import type { FileFilter } from "../../host";
import type { Universe } from "../universe/model";
import {
  documentJsonBytes,
  documentJsonLayoutIn,
  documentJsonPieces,
  type FilePieces,
  type WrittenFile,
} from "./documentJsonBytes";
import { fileNameSafeText } from "./fileNameCharacters";
import type { OpenedFileKeys } from "./openedFileKeys";
import { parseDocumentJson } from "./parseDocumentJson";
import { shownName } from "../../frame/shownName";

/** The version this build writes into its documents and compares opened ones against. */
export const APP_VERSION: string = version;

export const SCHEMA_VERSION = 1;

/** One universe per file, as pretty-printed JSON. */
export interface DocumentFile {
  schemaVersion: typeof SCHEMA_VERSION;
  /** The version of the application that wrote the file; not checked when read. */
  appVersion?: unknown;
  universe: Universe;
}

/** The one autosave slot for all universes, as compact JSON. */
export interface AutosaveFile {
  schemaVersion: typeof SCHEMA_VERSION;
  universe: Universe;
}

/** The filter of every open and save dialog for documents. */
export const DOCUMENT_FILE_FILTER: FileFilter = { name: "Fabulano", extensions: ["fabulano", "json"] };

const UNSUPPORTED_VERSION = "Versão de arquivo não suportada: ";
const UNSUPPORTED_SHAPE = "Estrutura de arquivo não suportada: ";

// The three keys this version writes, in their order; beside the keys of the file the universe was opened from,
// which keep their places (and their order, when that file had the three keys too).
function documentFile(universe: Universe, openedKeys?: OpenedFileKeys): DocumentFile {
  const known: DocumentFile = { schemaVersion: SCHEMA_VERSION, appVersion: APP_VERSION, universe };
  if (openedKeys === undefined) return known;
  const hasKnownKeys = Object.keys(known).every((key) => Object.hasOwn(openedKeys, key));
  return hasKnownKeys ? { ...openedKeys, ...known } : { ...known, ...openedKeys, ...known };
}
// The keys of the file the universe was opened from that this version does not write itself ride along, so that a
// copy of the unsaved work writes them back once it is saved.
function autosaveFile(universe: Universe, openedKeys?: OpenedFileKeys): AutosaveFile {
  const { schemaVersion: _schema, appVersion: _version, universe: _universe, ...foreign } = openedKeys ?? {};
  return { schemaVersion: SCHEMA_VERSION, universe, ...foreign };
}

/** The document text: two-space indentation, keys in record order, no line break at the end. */
export function serializeDocumentFile(universe: Universe): string {
  return JSON.stringify(documentFile(universe), null, 2);
}

/** The document text's UTF-8 bytes in parts, built in steps that leave the page free, unchanged records' text reused. */
export function documentFileBytes(universe: Universe, openedKeys?: OpenedFileKeys): Promise<readonly Uint8Array<ArrayBuffer>[]> {
  return documentJsonBytes(documentFile(universe, openedKeys), "indented");
}

/** `documentFileBytes` as pieces, where the ranges are of `base`, a document text written before. */
export function documentFilePieces(
  universe: Universe,
  base: WrittenFile | null,
  openedKeys?: OpenedFileKeys,
): Promise<{ pieces: FilePieces; written: WrittenFile }> {
  return documentJsonPieces(documentFile(universe, openedKeys), "indented", base);
}

/** Where everything of the universe's document text sits in `text`, when `text` is exactly that; else null. */
export function documentFileLayoutIn(universe: Universe, text: string, openedKeys?: OpenedFileKeys): Promise<WrittenFile | null> {
  return documentJsonLayoutIn(documentFile(universe, openedKeys), "indented", text);
}

export function serializeAutosaveFile(universe: Universe, openedKeys?: OpenedFileKeys): string {
  return JSON.stringify(autosaveFile(universe, openedKeys));
}

/** The autosave text's UTF-8 bytes, built as `documentFileBytes` builds the document's. */
export function autosaveFileBytes(universe: Universe, openedKeys?: OpenedFileKeys): Promise<readonly Uint8Array<ArrayBuffer>[]> {
  return documentJsonBytes(autosaveFile(universe, openedKeys), "compact");
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const UNIVERSE_TEXTS = ["id", "name"] as const;
const UNIVERSE_LISTS = ["categories", "entities", "chapters", "tags"] as const;

// Only what every view relies on is checked, so that one broken file cannot crash the interface
// each time it is reopened; the rest is kept as it was read, unchecked and unrepaired.
function universeOf(file: Record<string, unknown>): Universe {
  const universe = file.universe;
  if (!isRecord(universe)) throw new Error(`${UNSUPPORTED_SHAPE}universe`);
  for (const key of UNIVERSE_TEXTS) {
    if (typeof universe[key] !== "string") throw new Error(`${UNSUPPORTED_SHAPE}universe.${key}`);
  }
  for (const key of UNIVERSE_LISTS) {
    if (!Array.isArray(universe[key])) throw new Error(`${UNSUPPORTED_SHAPE}universe.${key}`);
  }
  return universe as unknown as Universe;
}

// The version as the error names it: a number, or the word undefined when there is none; any other value as its
// JSON, said not to be a number, so that the text "1" does not read as if version 1 were refused.
function foundVersionText(found: unknown): string {
  if (found === undefined || typeof found === "number") return String(found);
  return `${shownName(JSON.stringify(found))} (não é um número)`;
}

/**
 * Reads a document text. Fails with the JSON reader's error for a text that is not JSON, with
 * "Versão de arquivo não suportada: <value>" unless `schemaVersion` is the number 1, and with
 * "Estrutura de arquivo não suportada: <key>" when `universe` lacks its identity or a record list.
 */
export function parseDocumentFile(text: string): DocumentFile {
  const file = parseDocumentJson(text);
  const found = isRecord(file) ? file.schemaVersion : undefined;
  if (found !== SCHEMA_VERSION) throw new Error(UNSUPPORTED_VERSION + foundVersionText(found));
  const record = file as Record<string, unknown>;
  return { ...record, universe: universeOf(record) } as DocumentFile;
}

/** The universe of an autosave text; its schema version is not tested. */
export function parseAutosaveFile(text: string): Universe {
  return parseCopyOfWork(text).universe;
}

/**
 * The universe of a copy of unsaved work (an autosave text, or a document text), with the keys of the file it was
 * opened from beside it when it has any this version does not write itself; its schema version is not tested.
 */
export function parseCopyOfWork(text: string): { universe: Universe; fileKeys?: OpenedFileKeys } {
  const file = parseDocumentJson(text);
  const record = isRecord(file) ? file : {};
  const universe = universeOf(record);
  const { schemaVersion: _schema, appVersion: _version, universe: _universe, ...foreign } = record;
  return Object.keys(foreign).length === 0 ? { universe } : { universe, fileKeys: { ...record, universe: null } };
}

function versionParts(text: string): number[] {
  const core = text.trim().split(/[-+]/, 1)[0];
  return core.split(".").map((part) => {
    const number = Number.parseInt(part, 10);
    return Number.isNaN(number) ? 0 : number;
  });
}

/** Above 0 when `first` is the later version, below 0 when it is the earlier, 0 when equal. */
export function compareVersions(first: string, second: string): number {
  const a = versionParts(first);
  const b = versionParts(second);
  for (let index = 0; index < Math.max(a.length, b.length); index += 1) {
    const difference = (a[index] ?? 0) - (b[index] ?? 0);
    if (difference !== 0) return difference;
  }
  return 0;
}

/** Whether a file written by `fileVersion` comes from a later version than `runningVersion`. */
export function isNewerVersion(fileVersion: unknown, runningVersion: string): boolean {
  if (typeof fileVersion !== "string" || fileVersion === "") return false;
  return compareVersions(fileVersion, runningVersion) > 0;
}

/** The universe name fit for a file name (see `fileNameSafeText`), trimmed. */
export function sanitizeFileName(name: string): string {
  return fileNameSafeText(name).trim();
}

/** The file name a save dialog proposes for a universe of this name. */
export function suggestedFileName(name: string): string {
  return `${sanitizeFileName(name) || "fabulano"}.fabulano`;
}

/**
 * What a save dialog is handed for a file of this name: beside the open document when it has a
 * file, else the bare name, for which the dialog picks the user's documents folder.
 */
export function proposedSavePath(fileName: string, openDocumentPath: string | null): string {
  const slash = openDocumentPath?.lastIndexOf("/") ?? -1;
  return slash < 0 ? fileName : `${openDocumentPath!.slice(0, slash + 1)}${fileName}`;
}

/** A menu action's text as a dialog's window title: without the ellipsis that says a dialog follows. */
export function dialogTitle(actionText: string): string {
  return actionText.replace(/…$/, "");
}

const DOCUMENT_ENDINGS = [".fabulano.json", ".fabulano", ".json"];

/** A name for a recent path that has none stored: the file name without its document ending. */
export function displayNameFromPath(path: string): string {
  let decoded = path;
  try {
    decoded = decodeURIComponent(path);
  } catch {
    // Not percent-encoded after all: shown as it is.
  }
  const fileName = decoded.slice(Math.max(decoded.lastIndexOf("/"), decoded.lastIndexOf("\\")) + 1);
  const ending = DOCUMENT_ENDINGS.find((candidate) => fileName.endsWith(candidate));
  const bare = ending === undefined ? fileName : fileName.slice(0, -ending.length);
  return bare || fileName;
}
