import type { Universe } from "../universe/model";
import { deleteAutosaveOf, readAutosave, setAutosaveAside } from "./autosave";
import { readInPlaceCopy, removeInPlaceCopy } from "./inPlaceCopies";
import { readKeptCopies, removeKeptCopy, type KeptCopy } from "./keptCopies";
import type { RecoveryCopy } from "./recoveryOffer";

/** A kept copy, which goes once opened and written to the slot. */
export const keptRecoveryCopy = ({ universe, fileName }: KeptCopy): RecoveryCopy => ({
  universe,
  remove: () => removeKeptCopy(fileName),
  goesOnceOpened: true,
  keptAs: fileName,
});

/** The copy an unfinished in-place save of the document at `path` left; only a discard or a save removes it. */
export const inPlaceRecoveryCopy = (path: string, universe: Universe): RecoveryCopy => ({
  universe,
  remove: () => removeInPlaceCopy(path),
});

/** The autosave slot's copy; kept for later, it moves to a kept copy. */
const slotRecoveryCopy = (universe: Universe): RecoveryCopy => ({
  universe,
  remove: () => deleteAutosaveOf(universe.id),
  keep: setAutosaveAside,
});

// The identity of the universe a document text that no longer reads as JSON was written for: written first
// in the universe record, it is found in all but the shortest remains of one.
function universeIdIn(text: string): string | null {
  const found = text.match(/"universe"\s*:\s*\{\s*"id"\s*:\s*"((?:[^"\\]|\\.)*)"/);
  if (!found) return null;
  try {
    return JSON.parse(`"${found[1]}"`) as string;
  } catch {
    return null;
  }
}

const isLater = (first: Universe, second: Universe) => Date.parse(first.updatedAt) > Date.parse(second.updatedAt);

/**
 * A copy that can stand in for the document at `path` that did not open (`text`: what it holds): the copy its unfinished in-place save left, else the latest kept or autosaved copy of the
 * universe it was written for (the autosave slot's too when `withSlot`). Null when there is none.
 */
export async function findStandIn(path: string, text: string, withSlot: boolean): Promise<RecoveryCopy | null> {
  const inPlace = await readInPlaceCopy(path, text);
  if (inPlace !== null) return inPlaceRecoveryCopy(path, inPlace);
  const id = universeIdIn(text);
  if (id === null) return null;
  const candidates: RecoveryCopy[] = (await readKeptCopies().catch(() => []))
    .filter((kept) => kept.universe.id === id)
    .map(keptRecoveryCopy);
  const slot = withSlot ? await readAutosave().catch(() => null) : null;
  if (slot?.id === id) candidates.push(slotRecoveryCopy(slot));
  return candidates.reduce<RecoveryCopy | null>((best, next) => (best === null || isLater(next.universe, best.universe) ? next : best), null);
}
