const UNSAFE_IN_FILE_NAMES = /[\\/:*?"<>|]/g;

/** A file name without the characters file systems refuse; an empty result becomes "fabulanos". */
export function sanitizeCardFileName(name: string): string {
  return name.replace(UNSAFE_IN_FILE_NAMES, "_").trim() || "fabulanos";
}
