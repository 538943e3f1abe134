import { fileNameSafeText } from "../document-file";

/** A file name without the characters file systems refuse; an empty result becomes "fabulanos". */
export function sanitizeCardFileName(name: string): string {
  return fileNameSafeText(name).trim() || "fabulanos";
}
