import { useUniverseStore, type Universe } from "../../universe";
import type { CoverDesign } from "./CoverDesign";
import { getCoverDesign } from "./readCoverDesign";

/** The universe's design (the default one until it has its own) and the action that stores a whole design. */
export function useCoverDesign(universe: Universe): [CoverDesign, (design: CoverDesign) => void] {
  const setCover = useUniverseStore((state) => state.setCover);
  return [getCoverDesign(universe), setCover];
}
