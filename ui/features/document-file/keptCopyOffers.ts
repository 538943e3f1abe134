import { universeStore } from "../universe/store";
import { isAutosaveNewer } from "./autosave";
import type { DocumentFiles } from "./DocumentFiles";
import { readKeptCopies } from "./recoveryCopyStore";
import { keptCopiesByUniverse, keptRecoveryCopy } from "./recoveryCopies";
import { offerRecoveryCopy, type RecoveryOffer } from "./recoveryOffer";

const documentGeneration = () => universeStore.getState().documentGeneration;

/**
 * Asks about the kept copies of each universe that `offered` takes, one question per universe, in turn, while
 * no other document was opened: later work on the open universe, work on it kept for later, or another
 * universe's work. Each answer is done as offerRecoveryCopy does it, with `files`.
 */
export async function offerKeptCopies(
  files: DocumentFiles,
  questionsCanShow: () => Promise<void>,
  offered = (_universeId: string) => true,
): Promise<void> {
  let generation: number | null = documentGeneration();
  for (const copies of keptCopiesByUniverse(await readKeptCopies().catch(() => []))) {
    const copy = keptRecoveryCopy(copies);
    if (!offered(copy.universe.id)) continue;
    const { universe, filePath } = universeStore.getState();
    if (generation !== documentGeneration()) return;
    const sameUniverse = universe?.id === copy.universe.id;
    const offer: RecoveryOffer = {
      copy,
      question: !sameUniverse ? "otherUniverse" : isAutosaveNewer(universe, copy.universe) ? "laterWork" : "keptWork",
      path: sameUniverse ? filePath : null,
      generation,
    };
    generation = await offerRecoveryCopy(files, offer, questionsCanShow);
  }
}
