/** The local calendar date of a moment as year-month-day ("2025-03-11"), the key of a statistics day. */
export function dateKey(moment: Date): string {
  const month = String(moment.getMonth() + 1).padStart(2, "0");
  const day = String(moment.getDate()).padStart(2, "0");
  return `${moment.getFullYear()}-${month}-${day}`;
}
