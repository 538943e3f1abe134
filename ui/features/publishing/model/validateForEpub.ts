import type { Universe } from "../../universe/model";
import { listIncludedChapters } from "./chapterSelection";
import type { PublishSettings } from "./PublishSettings";

export type ValidationKey = "title" | "author" | "language" | "identifier" | "isbn" | "chapters";
export type ValidationLevel = "ok" | "warning" | "error";

export interface ValidationCheck {
  key: ValidationKey;
  level: ValidationLevel;
}

function isBlank(value: string | undefined): boolean {
  return (value ?? "").trim() === "";
}

/** The EPUB readiness checks, always the same six in the same order. None of them blocks an export. */
export function validateForEpub(
  universe: Pick<Universe, "name" | "metadata" | "chapters">,
  settings: Pick<PublishSettings, "chapterOrder" | "excludedChapterIds">,
): ValidationCheck[] {
  const metadata = universe.metadata ?? {};
  const check = (key: ValidationKey, passes: boolean, failure: ValidationLevel): ValidationCheck => ({
    key,
    level: passes ? "ok" : failure,
  });
  return [
    check("title", !isBlank(universe.name), "error"),
    check("author", !isBlank(metadata.author), "warning"),
    check("language", !isBlank(metadata.language), "error"),
    // The EPUB export creates the identifier when there is none.
    check("identifier", true, "error"),
    check("isbn", !isBlank(metadata.isbn), "warning"),
    check("chapters", listIncludedChapters(universe, settings).length > 0, "error"),
  ];
}
