import type { Universe } from "../universe/model";
import type { AutosaveSlot } from "./autosave";
import { readKeptCopies, removeKeptCopy, type KeptCopy } from "./recoveryCopyStore";
import type { RecoveryCopy } from "./recoveryOffer";

const isLater = (first: Universe, second: Universe) => Date.parse(first.updatedAt) > Date.parse(second.updatedAt);

/**
 * The kept copies of one universe, offered as one: the latest of them. Opened and written to the slot, or
 * discarded, they all go.
 */
export function keptRecoveryCopy(copies: KeptCopy[]): RecoveryCopy {
  const latest = copies.reduce((best, next) => (isLater(next.universe, best.universe) ? next : best));
  return {
    universe: latest.universe,
    fileKeys: latest.fileKeys,
    remove: async () => {
      for (const { name } of copies) await removeKeptCopy(name);
    },
    goesOnceOpened: true,
  };
}

/** The kept copies grouped by universe, each group in the order its first copy was kept. */
export function keptCopiesByUniverse(copies: KeptCopy[]): KeptCopy[][] {
  const groups = new Map<string, KeptCopy[]>();
  for (const copy of copies) groups.set(copy.universe.id, [...(groups.get(copy.universe.id) ?? []), copy]);
  return [...groups.values()];
}

/** The autosave slot's copy; kept for later, it moves to a kept copy. */
const slotRecoveryCopy = (slot: AutosaveSlot, universe: Universe): RecoveryCopy => ({
  universe,
  remove: () => slot.deleteOf(universe.id),
  keep: () => slot.setAside("keptForLater"),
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

/**
 * A copy that can stand in for a document that did not open (`text`: what it holds): the latest kept or
 * autosaved copy of the universe it was written for (the one in `slot` too, unless null). Null when there is
 * none.
 */
export async function findStandIn(text: string, slot: AutosaveSlot | null): Promise<RecoveryCopy | null> {
  const id = universeIdIn(text);
  if (id === null) return null;
  const kept = (await readKeptCopies().catch(() => [])).filter((copy) => copy.universe.id === id);
  const candidates: RecoveryCopy[] = kept.length > 0 ? [keptRecoveryCopy(kept)] : [];
  const autosaved = slot === null ? null : await slot.read().catch(() => null);
  if (slot !== null && autosaved?.id === id) candidates.push(slotRecoveryCopy(slot, autosaved));
  return candidates.reduce<RecoveryCopy | null>(
    (best, next) => (best === null || isLater(next.universe, best.universe) ? next : best),
    null,
  );
}
