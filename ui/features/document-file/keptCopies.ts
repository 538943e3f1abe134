import { fileService, pathService } from "../../host";
import { readStoredValue, storeValue } from "../../preferences/preferencesFile";
import type { Universe } from "../universe/model";
import { parseAutosaveFile } from "./model";

// Unsaved work of universes the autosave slot had to make room for, one file per universe in a folder of
// the application data directory. The file service lists no folders, so preferences.json names the files.
const KEPT_COPIES_FOLDER = "kept-copies";
const KEPT_COPIES_KEY = "keptCopies";
const KEPT_COPY_ENDING = ".fabulano.json";

/** A kept copy: the universe and the name of its file. */
export interface KeptCopy {
  universe: Universe;
  fileName: string;
}

const isNameList = (value: unknown): value is string[] => Array.isArray(value) && value.every((name) => typeof name === "string");

async function recordedNames(): Promise<string[]> {
  const names = await readStoredValue(KEPT_COPIES_KEY);
  return isNameList(names) ? names : [];
}

let queue: Promise<unknown> = Promise.resolve();

// Each change reads the list and writes it back; one after another, no name is lost.
function oneChangeAtATime<Result>(change: () => Promise<Result>): Promise<Result> {
  const next = queue.then(change);
  queue = next.catch(() => undefined);
  return next;
}

async function keptCopyPath(fileName: string): Promise<string> {
  const directory = await pathService.join(await pathService.appDataDirectory(), KEPT_COPIES_FOLDER);
  if (!(await fileService.exists(directory))) await fileService.makeDirectory(directory, { recursive: true });
  return pathService.join(directory, fileName);
}

// Identifiers are not checked when a document is read: one that is no plain name is written as its digits.
function fileNameOf(universe: Universe, variant = ""): string {
  const name = /^[A-Za-z0-9_-]{1,100}$/.test(universe.id)
    ? universe.id
    : [...universe.id]
        .map((char) => char.codePointAt(0))
        .join("-")
        .slice(0, 100);
  return `${name}${variant}${KEPT_COPY_ENDING}`;
}

async function readKeptUniverse(path: string): Promise<Universe | null> {
  try {
    return parseAutosaveFile(await fileService.readText(path));
  } catch {
    return null;
  }
}

// The universe's own file, unless that holds other work of the same universe: then a second file beside it.
async function freeFileNameFor(universe: Universe, names: string[]): Promise<string> {
  const own = fileNameOf(universe);
  if (!names.includes(own)) return own;
  const there = await readKeptUniverse(await keptCopyPath(own));
  if (there === null || there.updatedAt === universe.updatedAt) return own;
  return fileNameOf(universe, `-${universe.updatedAt.replace(/\D/g, "")}`);
}

/**
 * Keeps the autosave text of a universe in a file of its own for the next start. The file is written
 * whole, and then named in preferences.json; only then may the text's other place be written over.
 */
export function keepCopy(universe: Universe, text: string): Promise<void> {
  return oneChangeAtATime(async () => {
    const names = await recordedNames();
    const fileName = await freeFileNameFor(universe, names);
    await fileService.writeText(await keptCopyPath(fileName), text);
    if (!names.includes(fileName)) await storeValue(KEPT_COPIES_KEY, [...names, fileName]);
  });
}

/**
 * The kept copies, oldest kept first. A named file that is gone is forgotten; one that cannot be read
 * is passed over and stays for another try.
 */
export function readKeptCopies(): Promise<KeptCopy[]> {
  return oneChangeAtATime(async () => {
    const names = await recordedNames();
    const copies: KeptCopy[] = [];
    const gone: string[] = [];
    for (const fileName of names) {
      const path = await keptCopyPath(fileName);
      if (!(await fileService.exists(path))) {
        gone.push(fileName);
        continue;
      }
      const universe = await readKeptUniverse(path);
      if (universe !== null) copies.push({ universe, fileName });
    }
    if (gone.length > 0)
      await storeValue(
        KEPT_COPIES_KEY,
        names.filter((name) => !gone.includes(name)),
      );
    return copies;
  });
}

/** Removes a kept copy's file, then its name; a file that cannot be removed stays named. */
export function removeKeptCopy(fileName: string): Promise<void> {
  return oneChangeAtATime(async () => {
    const path = await keptCopyPath(fileName);
    if (await fileService.exists(path)) await fileService.remove(path);
    await storeValue(
      KEPT_COPIES_KEY,
      (await recordedNames()).filter((name) => name !== fileName),
    );
  });
}
