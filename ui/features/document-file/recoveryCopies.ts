import type { Universe } from "../universe/model";
import { deleteAutosaveOf, readAutosave, setAutosaveAside } from "./autosave";
import { readKeptCopies, removeKeptCopy, type KeptCopy } from "./keptCopies";
import type { RecoveryCopy } from "./recoveryOffer";

/** A kept copy, which goes once opened and written to the slot. */
export const keptRecoveryCopy = ({ universe, fileName }: KeptCopy): RecoveryCopy => ({
  universe,
  remove: () => removeKeptCopy(fileName),
  goesOnceOpened: true,
  keptAs: fileName,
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
 * A copy that can stand in for a document that did not open (`text`: what it holds): the latest kept or
 * autosaved copy of the universe it was written for (the autosave slot's too when `withSlot`). Null when there
 * is none.
 */
export async function findStandIn(text: string, withSlot: boolean): Promise<RecoveryCopy | null> {
  const id = universeIdIn(text);
  if (id === null) return null;
  const candidates: RecoveryCopy[] = (await readKeptCopies().catch(() => []))
    .filter((kept) => kept.universe.id === id)
    .map(keptRecoveryCopy);
  const slot = withSlot ? await readAutosave().catch(() => null) : null;
  if (slot?.id === id) candidates.push(slotRecoveryCopy(slot));
  return candidates.reduce<RecoveryCopy | null>((best, next) => (best === null || isLater(next.universe, best.universe) ? next : best), null);
}
