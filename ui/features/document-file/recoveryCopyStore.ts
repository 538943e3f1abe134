import { fileService, pathService } from "../../host";
import { deleteStoredValue, readStoredValue } from "../../preferences/preferencesFile";
import type { Universe } from "../universe/model";
import { parseCopyOfWork, parseDocumentFile, type DocumentFile } from "./model";
import type { OpenedFileKeys } from "./openedFileKeys";

// The one store of a writer's unfinished work besides the autosave slot, in a folder of the application data
// directory (0700, every copy 0600, as the host makes them there). A copy is one record: a line of JSON saying
// whose work it is and why it was kept, then its text as it is. Its name is the SHA-256 of its subject (the
// document it is of, with every link resolved, or else its universe), a hyphen, and the first digits of the
// SHA-256 of its text: a text kept twice is one copy. The host keeps the copy of a save in place here itself,
// under the same rule (see the host's recovery_copies.hpp); this module is the page's only way into the store.
const STORE_FOLDER = "recovery-copies";
const RECORD_ENDING = ".copy";
const TEXT_DIGEST_LENGTH = 16;

// Where copies were kept before this store: kept-copies/<name>, the names listed in preferences.json.
const EARLIER_FOLDER = "kept-copies";
const EARLIER_LIST_KEY = "keptCopies";

/** Why a copy was kept: asked to be kept, moved out of the slot for another universe's work, or a save in place that did not finish. */
export type CopyReason = "keptForLater" | "movedAside" | "interruptedSave";

interface RecordStart {
  universeId: string | null;
  /** The document the copy is of, its path with every link resolved; null for work of no file. */
  document: string | null;
  reason: CopyReason;
  /** When the copy was kept, as a timestamp. */
  when: string;
}

/** A copy of the store that reads as a universe, with its name in the store and the keys of its file, if any. */
export interface KeptCopy {
  universe: Universe;
  fileKeys?: OpenedFileKeys;
  name: string;
}

let queue: Promise<unknown> = Promise.resolve();

// A copy moved from the earlier folder is removed there only once the store holds it; one move at a time.
function oneChangeAtATime<Result>(change: () => Promise<Result>): Promise<Result> {
  const next = queue.then(change);
  queue = next.catch(() => undefined);
  return next;
}

async function folderPath(name: string): Promise<string> {
  return pathService.join(await pathService.appDataDirectory(), name);
}

async function storeFolder(): Promise<string> {
  const folder = await folderPath(STORE_FOLDER);
  if (!(await fileService.exists(folder))) await fileService.makeDirectory(folder, { recursive: true });
  return folder;
}

async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function recordName(subject: string, text: string): Promise<string> {
  const [subjectDigest, textDigest] = await Promise.all([sha256Hex(subject), sha256Hex(text)]);
  return `${subjectDigest}-${textDigest.slice(0, TEXT_DIGEST_LENGTH)}${RECORD_ENDING}`;
}

const isRecordStart = (value: unknown): value is RecordStart =>
  typeof value === "object" &&
  value !== null &&
  typeof (value as RecordStart).reason === "string" &&
  typeof (value as RecordStart).when === "string";

// Null for a file that is no record.
function parseRecord(contents: string): { start: RecordStart; text: string } | null {
  const lineEnd = contents.indexOf("\n");
  if (lineEnd < 0) return null;
  try {
    const start: unknown = JSON.parse(contents.slice(0, lineEnd));
    return isRecordStart(start) ? { start, text: contents.slice(lineEnd + 1) } : null;
  } catch {
    return null;
  }
}

let lastKeptAt = 0;

// Copies are offered in the order they were kept: two kept within a millisecond are a millisecond apart.
function keptAt(): string {
  lastKeptAt = Math.max(Date.now(), lastKeptAt + 1);
  return new Date(lastKeptAt).toISOString();
}

async function writeRecord(universeId: string, reason: CopyReason, text: string): Promise<void> {
  const start: RecordStart = { universeId, document: null, reason, when: keptAt() };
  const path = await pathService.join(await storeFolder(), await recordName(universeId, text));
  await fileService.writeText(path, `${JSON.stringify(start)}\n${text}`);
}

/**
 * Keeps the autosave text of a universe in the store for the next start, written whole before this resolves;
 * only then may the text's other place be written over. A text kept already adds nothing.
 */
export function keepCopy(universe: Universe, text: string, reason: CopyReason): Promise<void> {
  return oneChangeAtATime(() => writeRecord(universe.id, reason, text));
}

function readWork(text: string): ReturnType<typeof parseCopyOfWork> | null {
  try {
    return parseCopyOfWork(text);
  } catch {
    return null;
  }
}

// The copies an earlier version kept move into the store, each written there before it is removed from the
// earlier folder; the list goes once every copy it names has moved. One that cannot be read stays for another try.
async function moveEarlierCopies(): Promise<void> {
  const names = await readStoredValue(EARLIER_LIST_KEY);
  if (!Array.isArray(names)) return;
  const folder = await folderPath(EARLIER_FOLDER);
  let allMoved = true;
  for (const name of names) {
    try {
      const path = await pathService.join(folder, String(name));
      if (!(await fileService.exists(path))) continue;
      const text = await fileService.readText(path);
      const work = readWork(text);
      if (work === null) {
        allMoved = false;
        continue;
      }
      await writeRecord(work.universe.id, "keptForLater", text);
      await fileService.remove(path);
    } catch {
      allMoved = false;
    }
  }
  if (allMoved) await deleteStoredValue(EARLIER_LIST_KEY);
}

/**
 * The copies kept for later or moved aside that read as a universe, oldest kept first; copies an earlier
 * version kept are moved into the store first. A copy that cannot be read is passed over and stays for another try.
 */
export function readKeptCopies(): Promise<KeptCopy[]> {
  return oneChangeAtATime(async () => {
    await moveEarlierCopies().catch(() => undefined);
    const folder = await folderPath(STORE_FOLDER);
    const found: { copy: KeptCopy; when: string }[] = [];
    for (const name of await fileService.listFiles(folder)) {
      if (!name.endsWith(RECORD_ENDING)) continue;
      const record = parseRecord(await fileService.readText(await pathService.join(folder, name)).catch(() => ""));
      if (record === null || record.start.reason === "interruptedSave") continue;
      const work = readWork(record.text);
      if (work !== null) found.push({ copy: { ...work, name }, when: record.start.when });
    }
    return found.sort((first, second) => first.when.localeCompare(second.when)).map(({ copy }) => copy);
  });
}

/** Removes a copy from the store. */
export function removeKeptCopy(name: string): Promise<void> {
  return oneChangeAtATime(async () => {
    const path = await pathService.join(await folderPath(STORE_FOLDER), name);
    if (await fileService.exists(path)) await fileService.remove(path);
  });
}

/**
 * The document file of the copy an unfinished save in place of this document left, when there is one that reads
 * as a document and differs from `documentText` (the document's text on disk, null when it cannot be read).
 */
export async function readInterruptedSave(documentPath: string, documentText: string | null): Promise<DocumentFile | null> {
  try {
    const path = await fileService.interruptedSaveCopy(documentPath);
    if (path === null) return null;
    const record = parseRecord(await fileService.readText(path));
    if (record === null || record.text === documentText) return null;
    return parseDocumentFile(record.text);
  } catch (error) {
    console.warn("Não foi possível ler a cópia de um salvamento interrompido:", error);
    return null;
  }
}
