import type { Universe } from "../features/universe";

/** The open document as the universe store holds it. */
export interface OpenDocument {
  universe: Universe | null;
  filePath: string | null;
  isDirty: boolean;
}

/**
 * The chapter a document just opened resumes at: a world with no file of its own that arrives unsaved with
 * chapters was brought back from a copy of work the program lost, and opens at the chapter written last. Any
 * other document (a file, a new world, a copy made by duplicating) resumes at none.
 */
export function chapterToResume({ universe, filePath, isDirty }: OpenDocument): string | undefined {
  if (universe === null || filePath !== null || !isDirty) return undefined;
  let last = universe.chapters[0];
  for (const chapter of universe.chapters) if (chapter.updatedAt > last.updatedAt) last = chapter;
  return last?.id;
}
