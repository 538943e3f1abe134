import type { Chapter } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";

/** The chapter with the id as the store holds it now, or none; redraws the caller whenever that chapter changes. */
export function useChapter(chapterId: string): Chapter | undefined {
  return useUniverseStore((state) => readUniverse(state.universe)?.chapters.find(({ id }) => id === chapterId));
}
