import { nowIso } from "../rich-text/nowIso";
import type { Universe } from "./model";

/** The stamp of an editing action: a copy of the universe with `updatedAt` set to now. */
export function touchUpdatedAt(universe: Universe): Universe {
  return { ...universe, updatedAt: nowIso() };
}
