/** The current time as ISO 8601 text in UTC with milliseconds, e.g. "2025-03-10T23:30:00.000Z". */
export function nowIso(): string {
  return new Date().toISOString();
}
