import type { Universe } from "../../universe/model";
import { listIncludedChapters } from "./chapterSelection";
import type { PublishSettings } from "./PublishSettings";
import { validateForEpub } from "./validateForEpub";

export type PublishSection = "metadata" | "cover" | "content" | "format";

export interface RailState {
  section: PublishSection;
  done: boolean;
  /** Only the content step has one: included and total chapters, as in "3/5". */
  counter?: string;
}

/** The four publishing steps in rail order, with whether each is done. */
export function publishRailStates(universe: Universe, settings: PublishSettings): RailState[] {
  const included = listIncludedChapters(universe, settings).length;
  return [
    { section: "metadata", done: validateForEpub(universe, settings).every((check) => check.level !== "error") },
    { section: "cover", done: universe.cover !== undefined },
    { section: "content", done: included > 0, counter: `${included}/${universe.chapters.length}` },
    { section: "format", done: settings.format === "epub" },
  ];
}
