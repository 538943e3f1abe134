import { deleteStoredValue, readStoredValue, storeValue } from "../../preferences/preferencesFile";

// The recent-document keys of preferences.json. A key that is missing or holds something else
// reads as its default.
const LAST_OPENED_FILE = "lastOpenedFile";
const RECENT_FILES = "recentFiles";
const RECENT_FILE_NAMES = "recentFileNames";

export const MAX_RECENT_FILES = 5;

const isPathList = (value: unknown): value is string[] => Array.isArray(value) && value.every((path) => typeof path === "string");

async function storedNames(): Promise<Record<string, unknown>> {
  const names = await readStoredValue(RECENT_FILE_NAMES);
  return typeof names === "object" && names !== null && !Array.isArray(names) ? (names as Record<string, unknown>) : {};
}

function nameIn(names: Record<string, unknown>, path: string): string | null {
  const name = Object.hasOwn(names, path) ? names[path] : undefined;
  return typeof name === "string" && name !== "" ? name : null;
}

let queue: Promise<unknown> = Promise.resolve();

// Each change reads the keys and writes them back later; one after another, no change is lost.
function oneChangeAtATime(change: () => Promise<void>): Promise<void> {
  const next = queue.then(change);
  queue = next.catch(() => undefined);
  return next;
}

/** The path of the document to reopen at start, or null. */
export async function getLastOpenedFile(): Promise<string | null> {
  const path = await readStoredValue(LAST_OPENED_FILE);
  return typeof path === "string" && path !== "" ? path : null;
}

/** Newest first; without a stored list, the last opened document alone. */
export async function getRecentFiles(): Promise<string[]> {
  const list = await readStoredValue(RECENT_FILES);
  if (isPathList(list) && list.length > 0) return list;
  const last = await getLastOpenedFile();
  return last === null ? [] : [last];
}

/** The universe name last seen at the path, or null. */
export async function getRecentFileName(path: string): Promise<string | null> {
  return nameIn(await storedNames(), path);
}

/**
 * Puts the path at the front of the recent list (at most five, no duplicates) and makes it the
 * document to reopen; a non-empty name is remembered for it. Saves the preferences file.
 */
export function addRecentFile(path: string, name: string): Promise<void> {
  return oneChangeAtATime(async () => {
    const list = [path, ...(await getRecentFiles()).filter((listed) => listed !== path)].slice(0, MAX_RECENT_FILES);
    await storeValue(LAST_OPENED_FILE, path);
    await storeValue(RECENT_FILES, list);
    if (name === "") return;
    const names = { ...(await storedNames()), [path]: name };
    const kept = list.flatMap((listed) => {
      const listedName = nameIn(names, listed);
      return listedName === null ? [] : [[listed, listedName] as const];
    });
    await storeValue(RECENT_FILE_NAMES, Object.fromEntries(kept));
  });
}

/** Forgets the document to reopen at start. */
export function clearLastOpenedFile(): Promise<void> {
  return oneChangeAtATime(() => deleteStoredValue(LAST_OPENED_FILE));
}

/** Drops the path from the recent list, and from the reopen key when it is the one there. */
export function removeRecentFile(path: string): Promise<void> {
  return oneChangeAtATime(async () => {
    await storeValue(
      RECENT_FILES,
      (await getRecentFiles()).filter((listed) => listed !== path),
    );
    if ((await getLastOpenedFile()) === path) await deleteStoredValue(LAST_OPENED_FILE);
  });
}
